// Opening saved workspaces and workspace sets into a window.

#include "window/MainSplitViewController.h"

#include "model/AppNotification.h"
#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "window/MainWindowController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowApplication.h"
#include "window/WorkspacePathReport.h"
#include "window/WorkspacePathValidator.h"

#include <QApplication>

namespace {
const QString skipReplaceConfirmKey = QStringLiteral("skipWorkspaceReplaceConfirm");

// Stores the repaired workspace over the record it was read from: the workspace inside the set
// when it came from a set, else the saved workspace with its id. Announces the change only once
// it was stored.
void storeRepairedWorkspace(WorkspaceSnapshot repaired, const std::optional<QString> &sourceSetID)
{
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    repaired.updatedAt = now;
    bool stored = false;
    if (sourceSetID) {
        QList<WorkspaceSetSnapshot> sets = library.workspaceSets();
        bool found = false;
        for (WorkspaceSetSnapshot &set : sets) {
            if (set.id != *sourceSetID)
                continue;
            for (WorkspaceSnapshot &workspace : set.tabs) {
                if (workspace.id == repaired.id && !found) {
                    workspace = repaired;
                    set.updatedAt = now;
                    found = true;
                }
            }
            break;
        }
        if (!found)
            return;
        stored = library.saveWorkspaceSets(WorkspaceSetSnapshot::normalizeWorkspaceSets(sets), library.workspaceSetsKey);
    } else {
        QList<WorkspaceSnapshot> workspaces = library.workspaces();
        const auto it = std::find_if(workspaces.begin(), workspaces.end(),
                                     [&](const WorkspaceSnapshot &workspace) { return workspace.id == repaired.id; });
        if (it == workspaces.end())
            return;
        *it = repaired;
        stored = library.saveWorkspaces(WorkspaceSnapshot::normalizeWorkspaces(workspaces), library.workspacesKey);
    }
    if (stored)
        NotificationCenter::shared().post(AppNotification::workspaceLibraryDidChange);
}

void storeRepairedSet(WorkspaceSetSnapshot repaired)
{
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    QList<WorkspaceSetSnapshot> sets = library.workspaceSets();
    const auto it = std::find_if(sets.begin(), sets.end(),
                                 [&](const WorkspaceSetSnapshot &set) { return set.id == repaired.id; });
    if (it == sets.end())
        return;
    repaired.updatedAt = QDateTime::currentDateTimeUtc();
    *it = repaired;
    if (library.saveWorkspaceSets(WorkspaceSetSnapshot::normalizeWorkspaceSets(sets), library.workspaceSetsKey))
        NotificationCenter::shared().post(AppNotification::workspaceLibraryDidChange);
}

// A window just filled with a workspace: its title and status bar follow the new layout and it
// comes to the front.
void bringForward(MainWindowController &controller)
{
    controller.updateWindowTitle();
    controller.refreshStatusBar();
    controller.window()->raise();
    controller.window()->activateWindow();
}

} // namespace

bool MainSplitViewController::confirmWorkspaceReplacement(const QString &message)
{
    UserDefaults &defaults = UserDefaults::shared();
    if (defaults.boolForKey(skipReplaceConfirmKey))
        return true;
    bool dontAskAgain = false;
    const bool confirmed = WindowAlerts::shared().confirmWorkspaceReplacement(window(), message, dontAskAgain);
    if (confirmed && dontAskAgain)
        defaults.setValue(skipReplaceConfirmKey, true);
    return confirmed;
}

void MainSplitViewController::scheduleAfterWorkspaceOpen(std::function<void()> block)
{
    m_scheduler.after(reportDelayMs, this, std::move(block));
}

MainWindowController *MainSplitViewController::makeWorkspaceWindow(const std::optional<std::pair<double, double>> &size)
{
    std::optional<WindowSize> windowSize;
    if (size)
        windowSize = WindowSize{size->first, size->second};
    else if (window() && window()->isWindow() && window() != this)
        windowSize = WindowSize{double(window()->width()), double(window()->height())};
    auto *controller = new MainWindowController(true, windowSize, currentSidebarWidth());
    if (WindowApplication *application = WindowApplication::current())
        application->registerWindowController(controller);
    controller->showWindow();
    return controller;
}

void MainSplitViewController::openWorkspace(const WorkspaceSnapshot &snapshot, WorkspaceOpenTarget target,
                                            bool confirm, const std::optional<QString> &sourceSetID)
{
    const WorkspacePathValidator::Result checked = WorkspacePathValidator::validateWorkspaceSnapshot(snapshot);
    const WorkspaceSnapshot &repaired = checked.snapshot;
    QPointer<MainSplitViewController> reportTarget = this;

    switch (target) {
    case WorkspaceOpenTarget::currentTab:
        if (confirm && !confirmWorkspaceReplacement(L10n::text(QStringLiteral("workspace.replaceCurrentTab.confirm"))))
            return;
        m_shouldSkipInitialLayoutRestore = true;
        m_tabs->loadWorkspace(repaired, false);
        break;
    case WorkspaceOpenTarget::newTab:
        m_shouldSkipInitialLayoutRestore = true;
        m_tabs->loadWorkspace(repaired, true);
        break;
    case WorkspaceOpenTarget::newWindow: {
        std::optional<std::pair<double, double>> size;
        if (repaired.preferredWindowWidth && repaired.preferredWindowHeight)
            size = std::make_pair(*repaired.preferredWindowWidth, *repaired.preferredWindowHeight);
        MainWindowController *controller = makeWorkspaceWindow(size);
        controller->splitViewController()->openWorkspace(repaired, WorkspaceOpenTarget::currentTab, false);
        bringForward(*controller);
        reportTarget = controller->splitViewController();
        break;
    }
    }

    if (!checked.changed)
        return;
    // What is stored keeps the folders of volumes that are only unplugged now.
    const WorkspacePathValidator::Result storable = WorkspacePathValidator::validateWorkspaceSnapshot(snapshot, true);
    if (storable.changed)
        storeRepairedWorkspace(storable.snapshot, sourceSetID);
    const QString name = repaired.name;
    const QList<WorkspacePathReplacement> replacements = checked.replacements;
    const QList<WorkspaceSelectionAdjustment> adjustments = checked.adjustments;
    if (!reportTarget)
        return;
    reportTarget->scheduleAfterWorkspaceOpen([reportTarget, name, replacements, adjustments] {
        if (reportTarget)
            reportTarget->showWorkspacePathReplacementReport(name, replacements, adjustments);
    });
}

void MainSplitViewController::openWorkspaceSet(const WorkspaceSetSnapshot &set, WorkspaceOpenTarget target, bool confirm)
{
    const WorkspacePathValidator::SetResult checked = WorkspacePathValidator::validateWorkspaceSet(set);
    const WorkspaceSetSnapshot &repaired = checked.set;
    QPointer<MainSplitViewController> reportTarget = this;

    switch (target) {
    case WorkspaceOpenTarget::currentTab:
        if (confirm && !confirmWorkspaceReplacement(L10n::text(QStringLiteral("workspace.replaceWindowTabs.confirm"))))
            return;
        m_shouldSkipInitialLayoutRestore = true;
        m_tabs->loadWorkspaceSet(repaired, false);
        break;
    case WorkspaceOpenTarget::newTab:
        m_shouldSkipInitialLayoutRestore = true;
        m_tabs->loadWorkspaceSet(repaired, true);
        break;
    case WorkspaceOpenTarget::newWindow: {
        MainWindowController *controller = makeWorkspaceWindow(std::nullopt);
        controller->splitViewController()->openWorkspaceSet(repaired, WorkspaceOpenTarget::currentTab, false);
        bringForward(*controller);
        reportTarget = controller->splitViewController();
        break;
    }
    }

    if (!checked.changed)
        return;
    const WorkspacePathValidator::SetResult storable = WorkspacePathValidator::validateWorkspaceSet(set, true);
    if (storable.changed)
        storeRepairedSet(storable.set);
    const QString name = repaired.name;
    const QStringList sections = checked.sections;
    if (!reportTarget)
        return;
    reportTarget->scheduleAfterWorkspaceOpen([reportTarget, name, sections] {
        if (reportTarget)
            reportTarget->showWorkspaceSetPathReplacementReport(name, sections);
    });
}

void MainSplitViewController::showWorkspacePathReplacementReport(
    const QString &workspaceName, const QList<WorkspacePathReplacement> &replacements,
    const QList<WorkspaceSelectionAdjustment> &adjustments)
{
    const QString report = WorkspacePathReport::makePathReplacementReport(replacements, adjustments);
    if (report.isEmpty())
        return;
    const bool inWindow = window() && window() != this;
    WindowAlerts::shared().showWorkspacePathReport(inWindow ? window() : nullptr,
                                                   WorkspacePathReport::workspaceMessage(workspaceName, report), inWindow);
}

void MainSplitViewController::showWorkspaceSetPathReplacementReport(const QString &setName, const QStringList &sections)
{
    if (sections.isEmpty())
        return;
    const bool inWindow = window() && window() != this;
    WindowAlerts::shared().showWorkspacePathReport(inWindow ? window() : nullptr,
                                                   WorkspacePathReport::workspaceSetMessage(setName, sections), inWindow);
}
