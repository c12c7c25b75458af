// The tab commands of ContentTabsViewController: snapshots and saved workspaces, the tab menu,
// renaming, duplicating, moving into new windows and closing other tabs.

#include "window/ContentTabsViewController.h"

#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/UuidText.h"
#include "model/WorkspaceLibrary.h"
#include "panetabs/PaneSnapshotPath.h"
#include "platform/Clock.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "tabs/WorkspaceTabPrompter.h"
#include "window/ContentSplitViewController.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/TopPanesSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowApplication.h"
#include "window/WindowPane.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

constexpr qsizetype keptPaneTabs = WorkspaceSnapshot::paneTabLimit;

// What a pane shows, as a saved workspace keeps it.
struct CapturedPane
{
    std::optional<WorkspacePaneSnapshot> pane;
    QList<WorkspacePaneTabSnapshot> tabs;
    std::optional<QString> activeID;
};

CapturedPane capturePane(WindowPane *pane)
{
    CapturedPane captured;
    pane->syncActivePaneTabSnapshot();
    captured.tabs = pane->paneTabs().mid(0, keptPaneTabs);
    if (captured.tabs.isEmpty())
        return captured;
    const std::optional<QString> active = pane->activePaneTabID();
    const bool kept = active && std::any_of(captured.tabs.cbegin(), captured.tabs.cend(),
                                            [&](const WorkspacePaneTabSnapshot &tab) { return tab.id == *active; });
    captured.activeID = kept ? *active : captured.tabs.first().id;
    captured.pane = ContentTabsViewController::paneSnapshotForActiveTab(captured.tabs, captured.activeID);
    return captured;
}

} // namespace

std::optional<WorkspacePaneSnapshot>
ContentTabsViewController::paneSnapshotForActiveTab(const QList<WorkspacePaneTabSnapshot> &tabs,
                                                    const std::optional<QString> &activeID)
{
    if (tabs.isEmpty())
        return std::nullopt;
    if (activeID) {
        for (const WorkspacePaneTabSnapshot &tab : tabs) {
            if (tab.id == *activeID)
                return tab.pane;
        }
    }
    return tabs.first().pane;
}

QWidget *ContentTabsViewController::hostWindow() const
{
    return isVisible() ? window() : nullptr;
}

// Snapshots.

std::optional<WorkspaceSnapshot> ContentTabsViewController::makeWorkspaceSnapshot(const TabItem &tab,
                                                                                  const QString &name)
{
    ContentSplitViewController *layout = tab.contentController.get();
    if (!layout)
        return std::nullopt;
    const QDateTime now = m_clock->now();
    TopPanesSplitViewController *top = layout->topPanesController();
    const CapturedPane left = capturePane(top->leftPaneContainer());
    const CapturedPane right = capturePane(top->rightPaneContainer());
    if (!left.pane || !right.pane)
        return std::nullopt;
    const bool threePanes = layout->isThreePaneMode;
    const CapturedPane bottom = threePanes ? capturePane(layout->bottomPaneContainer()) : CapturedPane();

    WorkspaceSnapshot snapshot;
    snapshot.id = UuidText::make();
    snapshot.name = name;
    snapshot.leftPane = *left.pane;
    snapshot.rightPane = *right.pane;
    snapshot.bottomPane = bottom.pane;
    snapshot.isThreePaneMode = threePanes;
    if (top->rightPaneContainer()->isActivePane())
        snapshot.activePane = WorkspaceActivePane::right;
    else if (threePanes && layout->bottomPaneContainer()->isActivePane())
        snapshot.activePane = WorkspaceActivePane::bottom;
    else
        snapshot.activePane = WorkspaceActivePane::left;
    snapshot.topPanesHeight = layout->currentTopPanesHeight();
    snapshot.bottomPaneHeight = layout->currentBottomPaneHeight();
    snapshot.leftPaneWidth = top->currentLeftPaneWidth();
    snapshot.rightPaneWidth = top->currentRightPaneWidth();
    // Only the shown tab is in the window; its size is what resize() takes, so reopening keeps it.
    QWidget *host = layout->window();
    if (host != layout && !layout->isHidden()) {
        snapshot.preferredWindowWidth = host->width();
        snapshot.preferredWindowHeight = host->height();
    }
    snapshot.leftPaneTabs = left.tabs;
    snapshot.rightPaneTabs = right.tabs;
    snapshot.activeLeftPaneTabID = left.activeID;
    snapshot.activeRightPaneTabID = right.activeID;
    if (threePanes && bottom.pane) {
        snapshot.bottomPaneTabs = bottom.tabs;
        snapshot.activeBottomPaneTabID = bottom.activeID;
    }
    snapshot.createdAt = now;
    snapshot.updatedAt = now;
    snapshot.ensurePaneTabs(WorkspaceActivePane::left, *m_clock);
    snapshot.ensurePaneTabs(WorkspaceActivePane::right, *m_clock);
    if (threePanes) {
        snapshot.ensurePaneTabs(WorkspaceActivePane::bottom, *m_clock);
    } else {
        snapshot.bottomPaneTabs.reset();
        snapshot.activeBottomPaneTabID.reset();
    }
    return snapshot;
}

std::optional<WorkspaceSetSnapshot> ContentTabsViewController::makeWorkspaceSetSnapshot(const QString &name)
{
    WorkspaceSetSnapshot set;
    for (const TabItem &tab : std::as_const(m_tabs)) {
        if (std::optional<WorkspaceSnapshot> snapshot = makeWorkspaceSnapshot(tab, tab.title))
            set.tabs.append(*snapshot);
    }
    if (set.tabs.isEmpty())
        return std::nullopt;
    const QDateTime now = m_clock->now();
    set.id = UuidText::make();
    set.name = name;
    set.selectedIndex = std::clamp<qint64>(selectedIndex, 0, set.tabs.size() - 1);
    set.createdAt = now;
    set.updatedAt = now;
    return set;
}

TabItem ContentTabsViewController::makeTabItem(const WorkspaceSnapshot &stored)
{
    WorkspaceSnapshot snapshot = stored;
    snapshot.ensurePaneTabs(WorkspaceActivePane::left, *m_clock);
    snapshot.ensurePaneTabs(WorkspaceActivePane::right, *m_clock);
    if (snapshot.isThreePaneMode) {
        snapshot.ensurePaneTabs(WorkspaceActivePane::bottom, *m_clock);
    } else {
        snapshot.bottomPaneTabs.reset();
        snapshot.activeBottomPaneTabID.reset();
    }
    const WorkspacePaneSnapshot left = snapshot.activePaneSnapshot(WorkspaceActivePane::left);
    const WorkspacePaneSnapshot right = snapshot.activePaneSnapshot(WorkspaceActivePane::right);
    const std::optional<WorkspacePaneSnapshot> bottom =
        snapshot.isThreePaneMode ? std::optional(snapshot.activePaneSnapshot(WorkspaceActivePane::bottom))
                                 : std::nullopt;

    TabItem tab;
    tab.id = QUuid::createUuid();
    tab.title = snapshot.name;
    tab.linkedWorkspaceID = snapshot.id;
    tab.contentController = shareLayout(ContentSplitViewController::makeWithURL(PaneSnapshotPath::url(left.directoryPath)));
    ContentSplitViewController *layout = tab.contentController.get();
    layout->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    layout->isThreePaneMode = snapshot.isThreePaneMode;
    layout->applyThreePaneMode();
    TopPanesSplitViewController *top = layout->topPanesController();
    top->leftPaneContainer()->restorePaneTabs(snapshot.leftPaneTabs, snapshot.activeLeftPaneTabID, left);
    top->rightPaneContainer()->restorePaneTabs(snapshot.rightPaneTabs, snapshot.activeRightPaneTabID, right);
    if (bottom)
        layout->bottomPaneContainer()->restorePaneTabs(snapshot.bottomPaneTabs, snapshot.activeBottomPaneTabID, *bottom);
    layout->applyPaneSizes(snapshot.topPanesHeight, snapshot.bottomPaneHeight, snapshot.leftPaneWidth,
                           snapshot.rightPaneWidth);
    top->leftPaneContainer()->setActivePane(snapshot.activePane == WorkspaceActivePane::left);
    top->rightPaneContainer()->setActivePane(snapshot.activePane == WorkspaceActivePane::right);
    layout->bottomPaneContainer()->setActivePane(snapshot.activePane == WorkspaceActivePane::bottom);
    return tab;
}

// Saved workspaces.

std::optional<QString> ContentTabsViewController::linkedWorkspaceID(int index) const
{
    if (index < 0 || index >= m_tabs.size() || !m_tabs[index].linkedWorkspaceID)
        return std::nullopt;
    const QString &id = *m_tabs[index].linkedWorkspaceID;
    return WorkspaceLibrary::shared().findWorkspace(id) ? std::optional<QString>(id) : std::nullopt;
}

void ContentTabsViewController::promptSaveSelectedTabAsWorkspace(const QString &title, const QString &message)
{
    promptSaveTabAsWorkspace(selectedIndex, title, message);
}

void ContentTabsViewController::promptSaveTabAsWorkspace(int index, const QString &title, const QString &message)
{
    if (index < 0 || index >= m_tabs.size()) {
        QApplication::beep();
        return;
    }
    QList<WorkspaceTabPrompter::Destination> destinations;
    for (const WorkspaceSnapshot &workspace : WorkspaceLibrary::shared().workspaces())
        destinations.append({workspace.id, workspace.name});
    // The answer may come after the list changed (undo, a drop): it goes to this tab or nowhere.
    const QUuid tabID = m_tabs[index].id;
    const QPointer<ContentTabsViewController> self(this);
    m_prompter->promptSaveWorkspace(
        hostWindow(), title, message, m_tabs[index].title, destinations, linkedWorkspaceID(index),
        [self, tabID](const std::optional<WorkspaceTabPrompter::SaveAnswer> &answer) {
            if (!self || !answer)
                return;
            if (const std::optional<QString> name = WindowAlerts::usableName(answer->name))
                self->saveTabAsWorkspace(tabID, *name, answer->destinationID);
        });
}

void ContentTabsViewController::saveTabAsWorkspace(const QUuid &tabID, const QString &name,
                                                   const std::optional<QString> &destinationID)
{
    const int index = indexOfTab(tabID);
    if (index < 0)
        return;
    std::optional<WorkspaceSnapshot> snapshot = makeWorkspaceSnapshot(m_tabs[index], name);
    if (!snapshot)
        return;
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    const std::optional<WorkspaceSnapshot> existing =
        destinationID ? library.findWorkspace(*destinationID) : std::nullopt;
    if (!existing) {
        library.addWorkspace(*snapshot);
        const int at = indexOfTab(tabID);
        if (at >= 0)
            m_tabs[at].linkedWorkspaceID = snapshot->id;
        return;
    }
    const QDateTime now = m_clock->now();
    snapshot->id = existing->id;
    snapshot->createdAt = existing->createdAt;
    snapshot->updatedAt = now;
    QList<WorkspaceSnapshot> workspaces = library.workspaces();
    for (WorkspaceSnapshot &workspace : workspaces) {
        if (workspace.id == existing->id) {
            workspace = *snapshot;
            workspace.updatedAt = now;
        }
    }
    // The tab is linked and the change announced only once the list is really stored.
    if (!library.saveWorkspaces(WorkspaceSnapshot::normalizeWorkspaces(workspaces, *m_clock), library.workspacesKey))
        return;
    NotificationCenter::shared().post(AppNotification::workspaceLibraryDidChange);
    const int at = indexOfTab(tabID);
    if (at >= 0)
        m_tabs[at].linkedWorkspaceID = existing->id;
}

// The tab menu.

namespace {

// The tab index an action of the tab menu carries, when it is one of the list.
std::optional<int> tabIndexOfMenuItem(const QAction *action, int count)
{
    if (!action)
        return std::nullopt;
    bool ok = false;
    const int index = action->data().toInt(&ok);
    if (!ok || action->data().typeId() != QMetaType::Int || index < 0 || index >= count)
        return std::nullopt;
    return index;
}

} // namespace

QMenu *ContentTabsViewController::makeTabContextMenu(int index)
{
    auto *menu = new QMenu;
    const QPointer<ContentTabsViewController> self(this);
    const bool several = m_tabs.size() >= 2;
    const auto add = [&](QMenu *into, const char *key, void (ContentTabsViewController::*command)(int),
                         bool enabled) {
        QAction *action = into->addAction(L10n::text(QLatin1String(key)));
        action->setData(index);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, menu, [self, action, command] {
            if (!self)
                return;
            if (const std::optional<int> at = tabIndexOfMenuItem(action, int(self->m_tabs.size())))
                (self.data()->*command)(*at);
        });
    };
    add(menu, "workspace.rename.title", &ContentTabsViewController::presentRenameTabDialog, true);
    QMenu *workspace = menu->addMenu(L10n::text(QStringLiteral("menu.workspace")));
    workspace->setTitle(L10n::text(QStringLiteral("menu.workspace")));
    add(workspace, "menu.workspace.saveCurrentWorkspace", &ContentTabsViewController::presentSaveTabFromMenu, true);
    add(workspace, "menu.workspace.saveCurrentWindowSet", &ContentTabsViewController::presentSaveWorkspaceSetDialog,
        true);
    menu->addSeparator();
    add(menu, "menu.tab.duplicate", &ContentTabsViewController::duplicateTab, true);
    add(menu, "menu.tab.moveToNewWindow", &ContentTabsViewController::moveTabToNewWindow, true);
    add(menu, "menu.tab.duplicateToNewWindow", &ContentTabsViewController::duplicateTabToNewWindow, true);
    menu->addSeparator();
    add(menu, "menu.tab.close", &ContentTabsViewController::closeTabFromMenu, several);
    add(menu, "menu.tab.closeOthers", &ContentTabsViewController::closeOtherTabs, several);
    return menu;
}

void ContentTabsViewController::presentSaveTabFromMenu(int index)
{
    promptSaveTabAsWorkspace(index, L10n::text(QStringLiteral("dialog.saveWorkspaceFromTab.title")),
                             L10n::text(QStringLiteral("dialog.saveWorkspaceFromTab.message")));
}

void ContentTabsViewController::closeTabFromMenu(int index)
{
    closeTab(index);
}

void ContentTabsViewController::presentRenameTabDialog(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    QWidget *host = hostWindow();
    if (!host)
        return;
    const QUuid tabID = m_tabs[index].id;
    const QPointer<ContentTabsViewController> self(this);
    m_prompter->promptRename(host, m_tabs[index].title, [self, tabID](const std::optional<QString> &typed) {
        const std::optional<QString> name = WindowAlerts::usableName(typed);
        if (!self || !name)
            return;
        const int at = self->indexOfTab(tabID);
        if (at < 0)
            return;
        self->m_tabs[at].title = *name;
        self->rebuildTabStrip();
    });
}

void ContentTabsViewController::presentSaveWorkspaceSetDialog(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    const QString proposed = m_clock->now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                             + QLatin1Char(' ') + m_tabs[index].title;
    const QPointer<ContentTabsViewController> self(this);
    m_prompter->promptWorkspaceSetName(
        hostWindow(), L10n::text(QStringLiteral("dialog.saveWorkspaceSetFromWindow.title")),
        L10n::text(QStringLiteral("dialog.saveWorkspaceSetFromWindow.message")), proposed,
        [self](const std::optional<QString> &typed) {
            const std::optional<QString> name = WindowAlerts::usableName(typed);
            if (self && name)
                self->saveWindowAsWorkspaceSet(*name);
        });
}

void ContentTabsViewController::saveWindowAsWorkspaceSet(const QString &name)
{
    if (std::optional<WorkspaceSetSnapshot> set = makeWorkspaceSetSnapshot(name))
        WorkspaceLibrary::shared().addWorkspaceSet(*set);
}

std::optional<TabItem> ContentTabsViewController::makeDuplicateTabItem(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return std::nullopt;
    std::optional<WorkspaceSnapshot> snapshot = makeWorkspaceSnapshot(m_tabs[index], m_tabs[index].title);
    if (!snapshot)
        return std::nullopt;
    snapshot->id = UuidText::make();
    TabItem copy = makeTabItem(*snapshot);
    copy.id = QUuid::createUuid();
    copy.linkedWorkspaceID.reset();
    return copy;
}

void ContentTabsViewController::duplicateTab(int index)
{
    const std::optional<TabItem> copy = makeDuplicateTabItem(index);
    if (!copy)
        return;
    const int at = std::min(index + 1, int(m_tabs.size()));
    m_tabs.insert(at, *copy);
    installLayout(*copy);
    selectedIndex = at;
    rebuildTabStrip();
    showSelectedTabContent();
}

void ContentTabsViewController::moveTabToNewWindow(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    const std::optional<std::pair<TabItem, bool>> detached = detachTab(m_tabs[index].id);
    if (!detached)
        return;
    presentWindowWithTab(makeRegisteredWindowController(), detached->first);
    if (detached->second)
        scheduleCloseOwnWindow();
}

void ContentTabsViewController::duplicateTabToNewWindow(int index)
{
    const std::optional<TabItem> copy = makeDuplicateTabItem(index);
    if (copy)
        presentWindowWithTab(makeRegisteredWindowController(), *copy);
}

void ContentTabsViewController::closeOtherTabs(int index)
{
    if (m_tabs.size() < 2 || index < 0 || index >= m_tabs.size())
        return;
    const TabItem kept = m_tabs[index];
    for (const TabItem &tab : std::as_const(m_tabs)) {
        if (tab.id != kept.id)
            releaseLayout(tab);
    }
    m_tabs = {kept};
    selectedIndex = 0;
    rebuildTabStrip();
    showSelectedTabContent();
}

// New windows.

MainWindowController *ContentTabsViewController::makeRegisteredWindowController()
{
    auto *controller = new MainWindowController(true, std::nullopt, Settings::shared().windowState().sidebarWidth);
    if (WindowApplication *application = WindowApplication::current())
        application->registerWindowController(controller);
    else
        controller->setParent(qApp);
    controller->showWindow();
    return controller;
}

void ContentTabsViewController::presentWindowWithTab(MainWindowController *window, const TabItem &tab)
{
    window->splitViewController()->contentTabsViewController()->replaceAllTabs(tab);
    window->updateWindowTitle();
    window->refreshStatusBar();
    window->window()->raise();
    window->window()->activateWindow();
}

void ContentTabsViewController::scheduleCloseOwnWindow()
{
    m_scheduler.after(0, this, [this] { closeOwnWindow(); });
}

void ContentTabsViewController::closeOwnWindow()
{
    if (!m_delegateGuard)
        return;
    if (QWidget *host = window(); host && host != this)
        host->close();
}
