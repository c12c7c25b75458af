// The panes of the workspace draft in PreferencesStore: the view mode and folder of every pane
// tab, the tab lists, and the layout switches of the workspace editor. Only editingWorkspace
// changes here; the library changes when the draft is saved.

#include "model/UuidText.h"
#include "platform/FilePath.h"
#include "platform/Clock.h"
#include "platform/L10n.h"
#include "preferences/FolderChooser.h"
#include "preferences/PreferencesStore.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

const QList<InitialPaneTarget> allPanes = {InitialPaneTarget::left, InitialPaneTarget::right, InitialPaneTarget::bottom};

} // namespace

InitialPaneMode PreferencesStore::paneMode(const WorkspacePaneSnapshot &pane)
{
    if (pane.isDropZoneMode == true)
        return InitialPaneMode::dropZone;
    return initialPaneModeFromRawValue(pane.viewMode).value_or(InitialPaneMode::list);
}

InitialPaneMode PreferencesStore::editingPaneMode(InitialPaneTarget pane) const
{
    if (!m_editingWorkspace)
        return InitialPaneMode::list;
    return paneMode(m_editingWorkspace->activePaneSnapshot(workspacePane(pane)));
}

std::optional<InitialPaneTarget> PreferencesStore::otherEditingDropZonePane(std::optional<InitialPaneTarget> skip) const
{
    for (InitialPaneTarget pane : allPanes) {
        if (pane == skip || !m_editingWorkspace)
            continue;
        const WorkspacePaneSnapshot shown = m_editingWorkspace->activePaneSnapshot(workspacePane(pane));
        if (shown.isDropZoneMode == true || shown.viewMode == 3)
            return pane;
    }
    return std::nullopt;
}

std::optional<InitialPaneTarget> PreferencesStore::editingDropZoneTabPane(InitialPaneTarget pane,
                                                                          const std::optional<QString> &skipTabID) const
{
    if (!m_editingWorkspace)
        return std::nullopt;
    WorkspaceSnapshot workspace = *m_editingWorkspace;
    workspace.normalize(*m_clock);
    for (InitialPaneTarget candidate : allPanes) {
        if (candidate == InitialPaneTarget::bottom && !workspace.isThreePaneMode)
            continue;
        const auto &tabs = workspace.tabsAt(workspacePane(candidate));
        if (!tabs)
            continue;
        for (const WorkspacePaneTabSnapshot &tab : *tabs) {
            if (candidate == pane && skipTabID && tab.id == *skipTabID)
                continue;
            if (tab.pane.isDropZoneMode == true)
                return candidate;
        }
    }
    return std::nullopt;
}

void PreferencesStore::setEditingPaneMode(InitialPaneMode mode, InitialPaneTarget pane, const QString &tabID)
{
    if (mode == InitialPaneMode::dropZone) {
        if (const auto other = editingDropZoneTabPane(pane, tabID)) {
            setAlertMessage(AlertMessage{QUuid::createUuid(),
                                         L10n::format(QStringLiteral("prefs.dropzone.singlePaneOnlyFormat"), {title(*other)})});
            return;
        }
    }
    if (!m_editingWorkspace)
        return;
    WorkspaceSnapshot draft = *m_editingWorkspace;
    draft.setPaneMode(workspacePane(pane), tabID, mode, *m_clock);
    draft.updatedAt = now();
    setEditingWorkspace(draft);
}

void PreferencesStore::chooseEditingPaneFolder(InitialPaneTarget pane, const QString &tabID)
{
    if (!m_editingWorkspace || !m_folderChooser)
        return;
    const std::optional<QUrl> folder
        = m_folderChooser->chooseFolder(L10n::format(QStringLiteral("prefs.paneFolder.selectFormat"), {title(pane)}));
    if (!folder || !folder->isLocalFile() || !m_editingWorkspace)
        return;
    // The window that opens the workspace reads the path back with QFile::encodeName.
    const QString path = QFile::decodeName(FilePath::fromUrl(*folder));
    WorkspaceSnapshot draft = *m_editingWorkspace;
    draft.modifyPane(workspacePane(pane), tabID, [&path](WorkspacePaneSnapshot &shown) { shown.directoryPath = path; },
                     *m_clock);
    draft.updatedAt = now();
    setEditingWorkspace(draft);
}

void PreferencesStore::addEditingPaneTab(InitialPaneTarget pane)
{
    if (!m_editingWorkspace)
        return;
    WorkspaceSnapshot draft = *m_editingWorkspace;
    appendPaneTab(draft, pane);
    draft.updatedAt = now();
    setEditingWorkspace(draft);
}

void PreferencesStore::appendPaneTab(WorkspaceSnapshot &workspace, InitialPaneTarget pane) const
{
    workspace.normalize(*m_clock);
    const QDateTime stamp = now();
    const WorkspaceActivePane at = workspacePane(pane);
    if (at == WorkspaceActivePane::bottom && !workspace.isThreePaneMode)
        return;
    WorkspaceSnapshot::PaneTabs tabs = workspace.tabsAt(at).value_or(WorkspaceSnapshot::PaneTabs());
    if (tabs.size() > 4)
        return;
    WorkspacePaneTabSnapshot tab;
    tab.pane = workspace.activePaneSnapshot(at);
    tab.id = UuidText::make();
    tab.title = WorkspaceSnapshot::newTabTitle(tab.pane.directoryPath, at);
    tab.createdAt = stamp;
    tab.updatedAt = stamp;
    tabs.append(tab);
    workspace.tabsAt(at) = tabs;
    workspace.activeTabIDAt(at) = tab.id;
    workspace.leftPane = workspace.activePaneSnapshot(WorkspaceActivePane::left);
    workspace.rightPane = workspace.activePaneSnapshot(WorkspaceActivePane::right);
    if (workspace.isThreePaneMode)
        workspace.bottomPane = workspace.activePaneSnapshot(WorkspaceActivePane::bottom);
}

void PreferencesStore::updateEditingPaneTabs(InitialPaneTarget pane, const PaneTabsEdit &edit)
{
    if (!m_editingWorkspace)
        return;
    WorkspaceSnapshot draft = *m_editingWorkspace;
    draft.normalize(*m_clock);
    const WorkspaceActivePane at = workspacePane(pane);
    if (at != WorkspaceActivePane::bottom || draft.isThreePaneMode) {
        WorkspaceSnapshot::PaneTabs tabs = draft.tabsAt(at).value_or(WorkspaceSnapshot::PaneTabs());
        std::optional<QString> activeID = draft.activeTabIDAt(at);
        edit(tabs, activeID);
        draft.tabsAt(at) = tabs;
        draft.activeTabIDAt(at) = activeID;
        draft.setTopLevelPane(at, draft.activePaneSnapshot(at));
    }
    draft.updatedAt = now();
    setEditingWorkspace(draft);
}

void PreferencesStore::removeEditingPaneTab(InitialPaneTarget pane, const QString &tabID)
{
    updateEditingPaneTabs(pane, [&tabID](WorkspaceSnapshot::PaneTabs &tabs, std::optional<QString> &activeID) {
        const auto found = std::find_if(tabs.begin(), tabs.end(), [&](const auto &tab) { return tab.id == tabID; });
        if (tabs.size() < 2 || found == tabs.end())
            return;
        const qsizetype index = found - tabs.begin();
        tabs.removeAt(index);
        if (!activeID)
            return;
        if (*activeID == tabID) {
            activeID = tabs.at(std::min(index, tabs.size() - 1)).id;
            return;
        }
        const bool stillThere
            = std::any_of(tabs.begin(), tabs.end(), [&](const auto &tab) { return tab.id == *activeID; });
        if (!stillThere)
            activeID = tabs.first().id;
    });
}

void PreferencesStore::moveEditingPaneTab(InitialPaneTarget pane, int source, int destination)
{
    updateEditingPaneTabs(pane, [source, destination](WorkspaceSnapshot::PaneTabs &tabs, std::optional<QString> &activeID) {
        if (source < 0 || source >= tabs.size())
            return;
        const qsizetype clamped = std::clamp<qsizetype>(destination, 0, tabs.size());
        const qsizetype final = source < clamped ? clamped - 1 : clamped;
        if (final == source)
            return;
        tabs.move(source, final);
        if (activeID && std::none_of(tabs.begin(), tabs.end(), [&](const auto &tab) { return tab.id == *activeID; }))
            activeID = tabs.isEmpty() ? std::nullopt : std::optional<QString>(tabs.first().id);
    });
}

void PreferencesStore::setEditingActivePane(WorkspaceActivePane pane)
{
    if (!m_editingWorkspace)
        return;
    WorkspaceSnapshot draft = *m_editingWorkspace;
    draft.activePane = pane;
    draft.updatedAt = now();
    setEditingWorkspace(draft);
}

void PreferencesStore::setEditingThreePaneMode(bool on)
{
    if (!m_editingWorkspace)
        return;
    WorkspaceSnapshot draft = *m_editingWorkspace;
    draft.isThreePaneMode = on;
    if (on) {
        if (!draft.bottomPane) {
            WorkspacePaneSnapshot bottom;
            bottom.directoryPath = QDir::home().filePath(QStringLiteral("Documents"));
            bottom.viewMode = 2;
            bottom.isDropZoneMode = false;
            bottom.dropZoneViewMode = 1;
            draft.bottomPane = bottom;
        }
        if (draft.topPanesHeight <= 200)
            draft.topPanesHeight = 200;
        if (draft.bottomPaneHeight <= 250)
            draft.bottomPaneHeight = 250;
    }
    draft.updatedAt = now();
    setEditingWorkspace(draft);
}
