#include "tabs/ContentTabsViewController.h"

#include "browser/BrowserViewModel.h"
#include "browser/FilePath.h"
#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "platform/L10n.h"
#include "window/ContentSplitViewController.h"
#include "window/TopPanesSplitViewController.h"
#include "window/WindowPane.h"

#include <QFile>
#include <QUuid>

ContentTabsViewController::ContentTabsViewController(const QUrl &initialLeftURL, const QUrl &initialRightURL,
                                                     const QUrl &initialBottomURL, QWidget *parent)
    : QStackedWidget(parent)
    , m_initialLeft(initialLeftURL)
    , m_initialRight(initialRightURL)
    , m_initialBottom(initialBottomURL)
{
}

void ContentTabsViewController::setDelegate(ContentTabsViewControllerDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

void ContentTabsViewController::setPaneDelegate(WindowPaneOwner *owner, QObject *guard)
{
    m_paneOwner = owner;
    m_paneOwnerGuard = guard;
}

void ContentTabsViewController::propagatePaneDelegate()
{
    for (ContentSplitViewController *content : allContentControllers())
        content->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
}

QList<ContentSplitViewController *> ContentTabsViewController::allContentControllers() const
{
    QList<ContentSplitViewController *> all;
    for (const TabItem &tab : m_tabs) {
        if (tab.contentController)
            all.append(tab.contentController);
    }
    return all;
}

void ContentTabsViewController::loadInitialTab()
{
    if (!m_tabs.isEmpty())
        return;
    appendTab(new ContentSplitViewController(m_initialLeft, m_initialRight, m_initialBottom), nextUntitledName());
    selectedIndex = 0;
    propagatePaneDelegate();
    showSelectedTabContent();
}

QString ContentTabsViewController::nextUntitledName() const
{
    for (int n = 1;; ++n) {
        const QString name = L10n::format(QStringLiteral("workspace.untitledFormat"), {QString::number(n)});
        if (std::none_of(m_tabs.cbegin(), m_tabs.cend(), [&](const TabItem &tab) { return tab.title == name; }))
            return name;
    }
}

void ContentTabsViewController::appendTab(ContentSplitViewController *content, const QString &title)
{
    TabItem tab;
    tab.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    tab.title = title;
    tab.contentController = content;
    m_tabs.append(tab);
    addWidget(content);
}

void ContentTabsViewController::addTab(const QUrl &url, const std::optional<QString> &title, bool registerUndo)
{
    // Undo of tab changes comes with the workspace tab strip.
    Q_UNUSED(registerUndo);
    auto *content = ContentSplitViewController::makeWithURL(url);
    content->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    appendTab(content, title.value_or(nextUntitledName()));
    selectedIndex = int(m_tabs.size()) - 1;
    showSelectedTabContent();
}

std::optional<TabItem> ContentTabsViewController::closeTab(int index, bool allowClosingLastTab, bool registerUndo)
{
    Q_UNUSED(registerUndo);
    if (index < 0 || index >= m_tabs.size())
        return std::nullopt;
    if (m_tabs.size() == 1 && !allowClosingLastTab)
        return std::nullopt;
    TabItem removed = m_tabs.takeAt(index);
    if (removed.contentController) {
        removeWidget(removed.contentController);
        removed.contentController->deleteLater();
    }
    if (!m_tabs.isEmpty()) {
        if (selectedIndex > index)
            --selectedIndex;
        selectedIndex = std::clamp(selectedIndex, 0, int(m_tabs.size()) - 1);
        showSelectedTabContent();
    }
    return removed;
}

void ContentTabsViewController::replaceAllTabs(const TabItem &tab)
{
    for (const TabItem &old : std::as_const(m_tabs)) {
        if (!old.contentController || old.contentController == tab.contentController)
            continue;
        removeWidget(old.contentController);
        old.contentController->deleteLater();
    }
    m_tabs = {tab};
    if (tab.contentController) {
        if (indexOf(tab.contentController) < 0)
            addWidget(tab.contentController);
        tab.contentController->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    }
    selectedIndex = 0;
    showSelectedTabContent();
}

TabItem ContentTabsViewController::makeTabItem(const WorkspaceSnapshot &original)
{
    WorkspaceSnapshot snapshot = original;
    snapshot.ensurePaneTabs(WorkspaceActivePane::left);
    snapshot.ensurePaneTabs(WorkspaceActivePane::right);
    if (snapshot.isThreePaneMode) {
        snapshot.ensurePaneTabs(WorkspaceActivePane::bottom);
    } else {
        snapshot.bottomPaneTabs.reset();
        snapshot.activeBottomPaneTabID.reset();
    }
    const WorkspacePaneSnapshot left = snapshot.activePaneSnapshot(WorkspaceActivePane::left);
    auto *content = ContentSplitViewController::makeWithURL(FilePath::toUrl(QFile::encodeName(left.directoryPath)));
    content->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    content->isThreePaneMode = snapshot.isThreePaneMode;
    content->applyThreePaneMode();
    TopPanesSplitViewController *top = content->topPanesController();
    top->leftPaneContainer()->replacePaneTabs(snapshot.leftPaneTabs.value_or(WorkspaceSnapshot::PaneTabs()),
                                              snapshot.activeLeftPaneTabID);
    top->rightPaneContainer()->replacePaneTabs(snapshot.rightPaneTabs.value_or(WorkspaceSnapshot::PaneTabs()),
                                               snapshot.activeRightPaneTabID);
    if (snapshot.isThreePaneMode && snapshot.bottomPaneTabs) {
        content->bottomPaneContainer()->replacePaneTabs(*snapshot.bottomPaneTabs, snapshot.activeBottomPaneTabID);
    }
    content->applyPaneSizes(snapshot.topPanesHeight, snapshot.bottomPaneHeight, snapshot.leftPaneWidth,
                            snapshot.rightPaneWidth);
    top->leftPaneContainer()->setActivePane(snapshot.activePane == WorkspaceActivePane::left);
    top->rightPaneContainer()->setActivePane(snapshot.activePane == WorkspaceActivePane::right);
    content->bottomPaneContainer()->setActivePane(snapshot.isThreePaneMode
                                                  && snapshot.activePane == WorkspaceActivePane::bottom);
    TabItem tab;
    tab.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    tab.title = snapshot.name;
    tab.contentController = content;
    tab.linkedWorkspaceID = snapshot.id;
    return tab;
}

void ContentTabsViewController::replaceTab(int index, const TabItem &tab)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    if (ContentSplitViewController *old = m_tabs[index].contentController; old && old != tab.contentController) {
        removeWidget(old);
        old->deleteLater();
    }
    m_tabs[index] = tab;
    if (tab.contentController && indexOf(tab.contentController) < 0)
        addWidget(tab.contentController);
    selectedIndex = index;
    showSelectedTabContent();
}

void ContentTabsViewController::loadWorkspace(const WorkspaceSnapshot &snapshot, bool inNewTab)
{
    const TabItem tab = makeTabItem(snapshot);
    if (!inNewTab) {
        replaceTab(selectedIndex, tab);
        return;
    }
    const int index = std::clamp(selectedIndex + 1, 0, int(m_tabs.size()));
    m_tabs.insert(index, tab);
    if (tab.contentController)
        addWidget(tab.contentController);
    selectedIndex = index;
    showSelectedTabContent();
}

void ContentTabsViewController::loadWorkspaceSet(const WorkspaceSetSnapshot &set, bool appending)
{
    QList<TabItem> made;
    for (const WorkspaceSnapshot &workspace : set.tabs)
        made.append(makeTabItem(workspace));
    if (made.isEmpty())
        return;
    if (appending) {
        m_tabs.append(made);
        selectedIndex = std::max(0, int(m_tabs.size() - made.size()));
    } else {
        for (const TabItem &old : std::as_const(m_tabs)) {
            if (old.contentController) {
                removeWidget(old.contentController);
                old.contentController->deleteLater();
            }
        }
        m_tabs = made;
        selectedIndex = int(std::clamp<qint64>(set.selectedIndex, 0, made.size() - 1));
    }
    for (const TabItem &tab : std::as_const(made)) {
        if (tab.contentController)
            addWidget(tab.contentController);
    }
    showSelectedTabContent();
}

void ContentTabsViewController::selectPreviousTab()
{
    if (m_tabs.size() < 2)
        return;
    selectedIndex = (selectedIndex - 1 + int(m_tabs.size())) % int(m_tabs.size());
    showSelectedTabContent();
}

void ContentTabsViewController::selectNextTab()
{
    if (m_tabs.size() < 2)
        return;
    selectedIndex = (selectedIndex + 1) % int(m_tabs.size());
    showSelectedTabContent();
}

void ContentTabsViewController::showSelectedTabContent()
{
    if (selectedIndex < 0 || selectedIndex >= m_tabs.size() || !m_tabs[selectedIndex].contentController)
        return;
    ContentSplitViewController *content = m_tabs[selectedIndex].contentController;
    setCurrentWidget(content);
    if (m_delegate && m_delegateGuard)
        m_delegate->contentTabsDidShowContent(content);
}
