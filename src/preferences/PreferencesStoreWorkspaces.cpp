// The workspace tree, its drafts and the library editing of PreferencesStore: what the workspace
// manager window does to the saved workspaces and sets.

#include "model/Settings.h"
#include "model/UuidText.h"
#include "model/WorkspaceLibrary.h"
#include "platform/Clock.h"
#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/WorkspaceManagerPrompter.h"
#include "preferences/WorkspaceOpener.h"

#include <QLocale>
#include <algorithm>

namespace {

using Kind = WorkspaceTreeSelection::Kind;

const QString workspacePrefix = QStringLiteral("ws:");
const QString setPrefix = QStringLiteral("set:");
const QString setWorkspacePrefix = QStringLiteral("setws:");

QString localized(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

template <typename Record>
qsizetype indexOfID(const QList<Record> &records, const QString &id)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record &r) { return r.id == id; });
    return it == records.end() ? -1 : qsizetype(it - records.begin());
}

QString setWorkspaceIdentifier(const QString &setID, const QString &workspaceID)
{
    return setWorkspacePrefix + setID + QLatin1Char('|') + workspaceID;
}

// One pane of a new workspace from a start setting of new windows.
WorkspacePaneSnapshot paneFromInitialSetting(InitialPaneMode mode, const QString &directoryPath)
{
    WorkspacePaneSnapshot pane;
    pane.directoryPath = directoryPath;
    const bool dropZone = mode == InitialPaneMode::dropZone;
    pane.viewMode = dropZone ? 1 : rawValue(mode);
    pane.isDropZoneMode = dropZone;
    if (dropZone)
        pane.dropZoneViewMode = 1;
    return pane;
}

} // namespace

QDateTime PreferencesStore::now() const
{
    return m_clock->now();
}

// The tree and its drafts.

QList<WorkspaceTreeNode> PreferencesStore::workspaceTreeNodes() const
{
    QList<WorkspaceTreeNode> roots;
    roots.reserve(m_workspaces.size() + m_workspaceSets.size());
    for (const WorkspaceSnapshot &workspace : m_workspaces)
        roots.append({workspacePrefix + workspace.id, workspace.name, WorkspaceTreeNodeKind::workspace, {}, {}});
    for (const WorkspaceSetSnapshot &set : m_workspaceSets) {
        WorkspaceTreeNode node{setPrefix + set.id, set.name, WorkspaceTreeNodeKind::workspaceSet,
                               L10n::format(L10n::countKey(QStringLiteral("sidebar.detail.tabsFormat"), set.tabs.size()),
                                            {QLocale().toString(set.tabs.size())}),
                               {}};
        node.children.reserve(set.tabs.size());
        for (const WorkspaceSnapshot &workspace : set.tabs)
            node.children.append({setWorkspaceIdentifier(set.id, workspace.id), workspace.name,
                                  WorkspaceTreeNodeKind::workspaceInSet, {}, {}});
        roots.append(std::move(node));
    }
    return roots;
}

void PreferencesStore::loadEditingDraftForSelection()
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    if (!selection)
        return;
    switch (selection->kind) {
    case Kind::workspace:
        setSelectedWorkspaceID(selection->id);
        loadEditingWorkspace();
        return;
    case Kind::workspaceSet:
        setSelectedWorkspaceSetID(selection->id);
        loadEditingWorkspaceSet();
        return;
    case Kind::workspaceInSet:
        loadEditingWorkspaceInSet(selection->setID, selection->workspaceID);
        return;
    }
}

void PreferencesStore::loadEditingWorkspace()
{
    if (!m_selectedWorkspaceID)
        return;
    const std::optional<WorkspaceSnapshot> workspace = WorkspaceLibrary::shared().findWorkspace(*m_selectedWorkspaceID);
    if (!workspace)
        return;
    // The originals first: views redraw at every assignment and judge pending changes by them.
    m_originalEditingWorkspace = workspace;
    m_originalEditingWorkspaceSet.reset();
    setEditingWorkspaceSet(std::nullopt);
    setEditingWorkspaceTabIndex(std::nullopt);
    setEditingWorkspace(workspace);
}

void PreferencesStore::loadEditingWorkspaceSet()
{
    if (!m_selectedWorkspaceSetID)
        return;
    const std::optional<WorkspaceSetSnapshot> set = WorkspaceLibrary::shared().findWorkspaceSet(*m_selectedWorkspaceSetID);
    if (!set)
        return;
    m_originalEditingWorkspaceSet = set;
    m_originalEditingWorkspace.reset();
    setEditingWorkspace(std::nullopt);
    setEditingWorkspaceSet(set);
    if (set->tabs.isEmpty())
        setEditingWorkspaceTabIndex(std::nullopt);
    else
        setEditingWorkspaceTabIndex(int(std::clamp<qint64>(set->selectedIndex, 0, set->tabs.size() - 1)));
}

void PreferencesStore::loadEditingWorkspaceInSet(const QString &setID, const QString &workspaceID)
{
    const std::optional<WorkspaceSetSnapshot> set = WorkspaceLibrary::shared().findWorkspaceSet(setID);
    if (!set)
        return;
    const qsizetype index = indexOfID(set->tabs, workspaceID);
    if (index < 0)
        return;
    m_originalEditingWorkspaceSet = set;
    m_originalEditingWorkspace = set->tabs.at(index);
    setEditingWorkspaceSet(set);
    setEditingWorkspaceTabIndex(int(index));
    setEditingWorkspace(set->tabs.at(index));
}

// Pending changes.

bool PreferencesStore::hasPendingChanges() const
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    if (!selection)
        return false;
    if (selection->kind == Kind::workspaceSet)
        return m_editingWorkspaceSet && m_editingWorkspaceSet != m_originalEditingWorkspaceSet;
    return m_editingWorkspace && m_editingWorkspace != m_originalEditingWorkspace;
}

bool PreferencesStore::confirmPendingChanges(const QString &actionText)
{
    if (!hasPendingChanges())
        return true;
    if (!m_prompter)
        return false;
    WorkspaceManagerPrompter::Question question;
    question.message = localized("prefs.pendingChanges.title");
    question.informativeText = localized("prefs.pendingChanges.message");
    question.buttons = {L10n::format(QStringLiteral("prefs.pendingChanges.saveAndActionFormat"), {actionText}),
                        L10n::format(QStringLiteral("prefs.pendingChanges.discardAndActionFormat"), {actionText}),
                        localized("common.cancel")};
    switch (m_prompter->ask(question)) {
    case 0: {
        const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
        if (selection && selection->kind == Kind::workspace)
            saveEditingWorkspace();
        else if (selection && selection->kind == Kind::workspaceSet)
            saveEditingWorkspaceSet();
        else if (selection && selection->kind == Kind::workspaceInSet)
            saveEditingWorkspaceInSet();
        // A save that stored nothing leaves the draft pending: the caller must not go on and
        // take the edits with it.
        return !hasPendingChanges();
    }
    case 1:
        discardPendingChanges();
        return true;
    default:
        return false;
    }
}

void PreferencesStore::selectWorkspaceTreeItem(const std::optional<QString> &id)
{
    if (id == m_selectedWorkspaceTreeItemID)
        return;
    if (!confirmPendingChanges(localized("prefs.pending.action.move")))
        return;
    setSelectedWorkspaceTreeItemID(id);
    syncSelectedWorkspaceIDs();
    loadEditingDraftForSelection();
}

void PreferencesStore::renameEditingWorkspace(const QString &name)
{
    if (!m_editingWorkspace || m_editingWorkspace->name == name)
        return;
    WorkspaceSnapshot draft = *m_editingWorkspace;
    draft.name = name;
    draft.updatedAt = now();
    setEditingWorkspace(draft);
}

void PreferencesStore::renameEditingWorkspaceSet(const QString &name)
{
    if (!m_editingWorkspaceSet || m_editingWorkspaceSet->name == name)
        return;
    WorkspaceSetSnapshot draft = *m_editingWorkspaceSet;
    draft.name = name;
    draft.updatedAt = now();
    setEditingWorkspaceSet(draft);
}

// Saving and discarding.

void PreferencesStore::reportUnsavedDraft(int replaceResult, const QString &name)
{
    AlertMessage message;
    message.text = replaceResult == int(WorkspaceLibrary::ReplaceResult::notFound)
                       ? L10n::format(QStringLiteral("prefs.workspaceEditor.saveFailed.missing"), {name})
                       : localized("prefs.workspaceEditor.saveFailed.notStored");
    setAlertMessage(message);
}

void PreferencesStore::saveEditingWorkspace()
{
    if (!m_editingWorkspace)
        return;
    const WorkspaceSnapshot draft = *m_editingWorkspace;
    const auto result = WorkspaceLibrary::shared().replaceWorkspace(draft);
    if (result != WorkspaceLibrary::ReplaceResult::stored) {
        reportUnsavedDraft(int(result), draft.name);
        return;
    }
    m_originalEditingWorkspace = draft;
    reload();
    loadEditingDraftForSelection();
}

void PreferencesStore::saveEditingWorkspaceSet()
{
    if (!m_editingWorkspaceSet)
        return;
    const WorkspaceSetSnapshot &draft = *m_editingWorkspaceSet;
    // The editor changes the set's own fields only. Its workspaces are the stored ones: a
    // workspace moved into the set after the draft was loaded must not be written away.
    std::optional<WorkspaceSetSnapshot> set = WorkspaceLibrary::shared().findWorkspaceSet(draft.id);
    if (!set) {
        reportUnsavedDraft(int(WorkspaceLibrary::ReplaceResult::notFound), draft.name);
        return;
    }
    set->name = draft.name;
    set->selectedIndex = draft.selectedIndex;
    set->clampSelectedIndex();
    const auto result = WorkspaceLibrary::shared().replaceWorkspaceSet(*set);
    if (result != WorkspaceLibrary::ReplaceResult::stored) {
        reportUnsavedDraft(int(result), set->name);
        return;
    }
    m_originalEditingWorkspaceSet = set;
    reload();
    loadEditingDraftForSelection();
}

void PreferencesStore::saveEditingWorkspaceInSet()
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    if (!selection || selection->kind != Kind::workspaceInSet || !m_editingWorkspace)
        return;
    const WorkspaceSnapshot draft = *m_editingWorkspace;
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    std::optional<WorkspaceSetSnapshot> set = library.findWorkspaceSet(selection->setID);
    const qsizetype index = set ? indexOfID(set->tabs, selection->workspaceID) : -1;
    if (index < 0) {
        reportUnsavedDraft(int(WorkspaceLibrary::ReplaceResult::notFound), draft.name);
        return;
    }
    const QDateTime stamp = now();
    set->tabs[index] = draft;
    set->tabs[index].updatedAt = stamp;
    set->updatedAt = stamp;
    const auto result = library.replaceWorkspaceSet(*set);
    if (result != WorkspaceLibrary::ReplaceResult::stored) {
        reportUnsavedDraft(int(result), draft.name);
        return;
    }
    m_originalEditingWorkspaceSet = set;
    m_originalEditingWorkspace = draft;
    reload();
    loadEditingDraftForSelection();
}

void PreferencesStore::discardPendingChanges()
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    if (!selection)
        return;
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    switch (selection->kind) {
    case Kind::workspace:
        if (const auto workspace = library.findWorkspace(selection->id)) {
            m_originalEditingWorkspace = workspace;
            setEditingWorkspace(workspace);
        }
        return;
    case Kind::workspaceSet:
        if (const auto set = library.findWorkspaceSet(selection->id)) {
            m_originalEditingWorkspaceSet = set;
            setEditingWorkspaceSet(set);
        }
        return;
    case Kind::workspaceInSet: {
        const auto set = library.findWorkspaceSet(selection->setID);
        const qsizetype index = set ? indexOfID(set->tabs, selection->workspaceID) : -1;
        if (index < 0)
            return;
        m_originalEditingWorkspaceSet = set;
        m_originalEditingWorkspace = set->tabs.at(index);
        setEditingWorkspaceSet(set);
        setEditingWorkspace(set->tabs.at(index));
        setEditingWorkspaceTabIndex(int(index));
        return;
    }
    }
}

// Names and new entries.

QString PreferencesStore::uniqueName(const QString &base, const QStringList &taken)
{
    if (!taken.contains(base))
        return base;
    for (qint64 n = 2;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QString PreferencesStore::uniqueNewWorkspaceName() const
{
    QStringList taken;
    for (const WorkspaceSnapshot &workspace : m_workspaces)
        taken.append(workspace.name);
    return uniqueName(localized("workspace.new"), taken);
}

QString PreferencesStore::uniqueNewWorkspaceSetName() const
{
    QStringList taken;
    for (const WorkspaceSetSnapshot &set : m_workspaceSets)
        taken.append(set.name);
    return uniqueName(localized("workspace.set.new"), taken);
}

QString PreferencesStore::uniqueCopyName(const QString &name) const
{
    QStringList taken;
    for (const WorkspaceSnapshot &workspace : m_workspaces)
        taken.append(workspace.name);
    for (const WorkspaceSetSnapshot &set : m_workspaceSets)
        taken.append(set.name);
    return uniqueName(L10n::format(QStringLiteral("common.copyOfFormat"), {name}), taken);
}

WorkspaceSnapshot PreferencesStore::makeNewWorkspaceSnapshot(const QString &name) const
{
    const Settings &settings = Settings::shared();
    const InitialPaneSettings initial = settings.initialPaneSettings();
    const WindowState state = settings.windowState();
    WorkspaceSnapshot workspace;
    workspace.id = UuidText::make();
    workspace.name = name;
    workspace.leftPane = paneFromInitialSetting(initial.left.mode, initial.left.directoryPath);
    workspace.rightPane = paneFromInitialSetting(initial.right.mode, initial.right.directoryPath);
    if (initial.bottom.isVisible)
        workspace.bottomPane = paneFromInitialSetting(initial.bottom.mode, initial.bottom.directoryPath);
    workspace.isThreePaneMode = initial.bottom.isVisible;
    workspace.activePane = WorkspaceActivePane::left;
    workspace.topPanesHeight = std::max(state.topPanesHeight, 400.0);
    workspace.bottomPaneHeight = std::max(state.bottomPaneHeight, 250.0);
    workspace.leftPaneWidth = std::max(state.leftPaneWidth, 250.0);
    workspace.rightPaneWidth = std::max(state.rightPaneWidth, 250.0);
    workspace.createdAt = now();
    workspace.updatedAt = workspace.createdAt;
    return workspace;
}

void PreferencesStore::selectAndLoad(const QString &identifier)
{
    setSelectedWorkspaceTreeItemID(identifier);
    syncSelectedWorkspaceIDs();
    reload();
    loadEditingDraftForSelection();
}

void PreferencesStore::createWorkspace()
{
    const WorkspaceSnapshot workspace = makeNewWorkspaceSnapshot(uniqueNewWorkspaceName());
    WorkspaceLibrary::shared().addWorkspace(workspace);
    selectAndLoad(workspacePrefix + workspace.id);
}

void PreferencesStore::createWorkspaceSet()
{
    WorkspaceSetSnapshot set;
    set.id = UuidText::make();
    set.name = uniqueNewWorkspaceSetName();
    set.selectedIndex = 0;
    set.createdAt = now();
    set.updatedAt = set.createdAt;
    WorkspaceLibrary::shared().addWorkspaceSet(set);
    selectAndLoad(setPrefix + set.id);
}

void PreferencesStore::duplicateSelectedItem()
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    if (!selection)
        return;
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    const QDateTime stamp = now();
    switch (selection->kind) {
    case Kind::workspace: {
        std::optional<WorkspaceSnapshot> copy = library.findWorkspace(selection->id);
        if (!copy)
            return;
        copy->id = UuidText::make();
        copy->name = uniqueCopyName(copy->name);
        copy->createdAt = stamp;
        copy->updatedAt = stamp;
        library.addWorkspace(*copy);
        selectAndLoad(workspacePrefix + copy->id);
        return;
    }
    case Kind::workspaceSet: {
        std::optional<WorkspaceSetSnapshot> copy = library.findWorkspaceSet(selection->id);
        if (!copy)
            return;
        for (WorkspaceSnapshot &workspace : copy->tabs) {
            workspace.id = UuidText::make();
            workspace.createdAt = stamp;
            workspace.updatedAt = stamp;
        }
        copy->id = UuidText::make();
        copy->name = uniqueCopyName(copy->name);
        copy->clampSelectedIndex();
        copy->createdAt = stamp;
        copy->updatedAt = stamp;
        library.addWorkspaceSet(*copy);
        selectAndLoad(setPrefix + copy->id);
        return;
    }
    case Kind::workspaceInSet: {
        std::optional<WorkspaceSetSnapshot> set = library.findWorkspaceSet(selection->setID);
        const qsizetype index = set ? indexOfID(set->tabs, selection->workspaceID) : -1;
        if (index < 0)
            return;
        WorkspaceSnapshot copy = set->tabs.at(index);
        copy.id = UuidText::make();
        copy.name = uniqueCopyName(copy.name);
        copy.createdAt = stamp;
        copy.updatedAt = stamp;
        set->tabs.insert(index + 1, copy);
        set->selectedIndex = index + 1;
        set->updatedAt = stamp;
        library.replaceWorkspaceSet(*set);
        selectAndLoad(setWorkspaceIdentifier(selection->setID, copy.id));
        return;
    }
    }
}

void PreferencesStore::deleteSelectedItem()
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    if (!selection)
        return;
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    switch (selection->kind) {
    case Kind::workspace:
        library.deleteWorkspace(selection->id);
        setSelectedWorkspaceTreeItemID(std::nullopt);
        break;
    case Kind::workspaceSet:
        library.deleteWorkspaceSet(selection->id);
        setSelectedWorkspaceTreeItemID(std::nullopt);
        break;
    case Kind::workspaceInSet:
        library.removeWorkspaceFromSet(selection->setID, selection->workspaceID);
        setSelectedWorkspaceTreeItemID(setPrefix + selection->setID);
        break;
    }
    reload();
}

void PreferencesStore::moveAndSelect(const std::function<void()> &libraryMove, const QString &identifier)
{
    libraryMove();
    setSelectedWorkspaceTreeItemID(identifier);
    syncSelectedWorkspaceIDs();
    reload();
}

void PreferencesStore::moveWorkspaceIntoSet(const QString &workspaceID, const QString &setID,
                                            std::optional<qint64> position)
{
    moveAndSelect([&] { WorkspaceLibrary::shared().moveWorkspaceIntoSet(workspaceID, setID, position); },
                  setPrefix + setID);
}

void PreferencesStore::moveWorkspaceOutOfSet(const QString &setID, const QString &workspaceID,
                                             std::optional<qint64> position)
{
    moveAndSelect([&] { WorkspaceLibrary::shared().moveWorkspaceOutOfSet(setID, workspaceID, position); },
                  workspacePrefix + workspaceID);
}

// Opening.

void PreferencesStore::openSelectedWorkspaceItem()
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    if (!m_opener || !selection)
        return;
    switch (selection->kind) {
    case Kind::workspace:
        m_opener->openWorkspaceByID(selection->id);
        return;
    case Kind::workspaceSet: {
        const auto set = WorkspaceLibrary::shared().findWorkspaceSet(selection->id);
        if (set && set->tabs.isEmpty())
            showEmptyWorkspaceSetAlert(set->name);
        else
            m_opener->openWorkspaceSetByID(selection->id);
        return;
    }
    case Kind::workspaceInSet:
        if (const auto workspace = WorkspaceLibrary::shared().findWorkspaceInSet(selection->setID, selection->workspaceID))
            m_opener->openWorkspaceInActiveWindow(*workspace);
        return;
    }
}

void PreferencesStore::showEmptyWorkspaceSetAlert(const QString &name)
{
    if (!m_prompter)
        return;
    WorkspaceManagerPrompter::Question question;
    question.message = localized("workspace.set.empty.title");
    question.informativeText = L10n::format(QStringLiteral("workspace.set.empty.messageFormat"), {name});
    question.buttons = {localized("common.ok")};
    question.isInformational = true;
    m_prompter->ask(question);
}
