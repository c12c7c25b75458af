#include "panetabs/PaneTabController.h"

#include "fileops/FileOperationManager.h"
#include "panetabs/PaneSnapshotCapture.h"
#include "panetabs/PaneSnapshotPath.h"
#include "panetabs/PaneSnapshotRules.h"
#include "panetabs/PaneTabRestoreMachine.h"
#include "panetabs/PaneTabViewState.h"
#include "platform/BookmarkData.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/SteadyClock.h"
#include "platform/UndoManager.h"
#include "platform/UserInputMonitor.h"

#include <QPointer>
#include <QUuid>

namespace {

constexpr int finishRestoringSelectionDelayMs = 600;
constexpr qint64 columnMode = 2;
// After a switch from memory, selection reports do not count as the user's for this long.
constexpr int runtimeRestoreOverrideGraceMs = 120;
constexpr int runtimeRestoreItemsReloadSuppressionMs = 350;

QString newTabID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<ViewMode> viewModeOf(qint64 raw)
{
    if (raw == 0 || raw == 1 || raw == 2)
        return ViewMode(raw);
    return std::nullopt;
}

} // namespace

PaneTabController::PaneTabController(PaneTabViewState &pane, PaneTabServices services, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
    , m_scheduler(services.scheduler ? *services.scheduler : Scheduler::system())
    , m_clock(services.clock ? *services.clock : static_cast<Clock &>(SteadyClock::shared()))
    , m_dateClock(services.dateClock ? *services.dateClock : Clock::system())
    , m_undo(services.undoManager ? *services.undoManager : FileOperationManager::shared().undoManager())
{
    PaneTabRestoreMachine::Hooks hooks;
    hooks.isApplyingSwitch = [this] { return m_applyingSwitch; };
    hooks.syncActiveTab = [this] { syncActivePaneTabSnapshot(true, true); };
    m_restore = new PaneTabRestoreMachine(pane, m_scheduler, m_clock,
                                          services.input ? *services.input : UserInputMonitor::shared(),
                                          std::move(hooks), this);
}

PaneTabController::~PaneTabController()
{
    m_undo.removeAllActions(this);
}

std::optional<int> PaneTabController::activePaneTabIndex() const
{
    if (!m_activeID)
        return std::nullopt;
    const int index = indexOf(*m_activeID);
    return index >= 0 ? std::optional(index) : std::nullopt;
}

int PaneTabController::indexOf(const QString &tabID) const
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].id == tabID)
            return i;
    return -1;
}

WorkspacePaneTabSnapshot PaneTabController::makeTab(const WorkspacePaneSnapshot &snapshot) const
{
    WorkspacePaneTabSnapshot tab;
    tab.id = uniqueID(newTabID());
    tab.title = PaneSnapshotRules::paneTabTitle(snapshot);
    tab.pane = snapshot;
    tab.createdAt = m_dateClock.now();
    tab.updatedAt = tab.createdAt;
    return tab;
}

QString PaneTabController::uniqueID(const QString &wanted) const
{
    QString id = wanted;
    while (hasTab(id))
        id = newTabID();
    return id;
}

// The tab model.

void PaneTabController::ensureInitialPaneTab()
{
    if (!m_tabs.isEmpty())
        return;
    const WorkspacePaneTabSnapshot tab = makeTab(captureCurrentPaneSnapshot(true));
    m_tabs = {tab};
    m_activeID = tab.id;
    refreshPaneTabHeader();
}

WorkspacePaneSnapshot PaneTabController::captureCurrentPaneSnapshot(bool forStorage) const
{
    return PaneSnapshotCapture::capture(m_pane, forStorage);
}

void PaneTabController::syncActivePaneTabSnapshot(bool updateTitle, bool refreshHeader)
{
    if (m_applyingSwitch)
        return;
    ensureInitialPaneTab();
    const auto index = activePaneTabIndex();
    if (!index)
        return;
    WorkspacePaneTabSnapshot tab = m_tabs[*index];
    const WorkspacePaneSnapshot current = captureCurrentPaneSnapshot(true);

    const bool transientRoot = current.viewMode == columnMode
        && (!current.activeDirectoryPath || *current.activeDirectoryPath == current.directoryPath)
        && current.selectedPaths.isEmpty();
    PaneTabRestoreMachine &restore = *m_restore;
    const bool sequenceRunning = restore.pendingSequence() && *restore.pendingSequence() == restore.restoreSequence();
    const bool recentRestore = m_clock.now() < restore.recentRestoreDeadline();
    const std::optional<WorkspacePaneSnapshot> target = restore.pendingTarget();

    bool keep = false;
    if (sequenceRunning && target) {
        keep = true;
        saveRuntimeColumnSnapshot(current, true);
    } else if (!sequenceRunning && !m_restoringSelection && !recentRestore) {
        if (target)
            restore.endLeftover();
    } else {
        const WorkspacePaneSnapshot &reference = target ? *target : tab.pane;
        const bool mismatch = target && !PaneSnapshotRules::snapshotsMatch(current, *target);
        const bool depth = (reference.activeDirectoryPath && *reference.activeDirectoryPath != reference.directoryPath)
            || !reference.selectedPaths.isEmpty();
        keep = current.viewMode == columnMode && (mismatch || transientRoot) && depth;
    }

    if (!keep) {
        saveRuntimeColumnSnapshot(current, false);
        tab.pane = current;
    }
    if (updateTitle && (!keep || tab.title.isEmpty()))
        tab.title = PaneSnapshotRules::paneTabTitle(tab.pane);
    tab.updatedAt = m_dateClock.now();
    m_tabs[*index] = tab;
    if (refreshHeader)
        refreshPaneTabHeader();
}

QList<PaneTabDisplayItem> PaneTabController::displayItems() const
{
    QList<PaneTabDisplayItem> items;
    for (const WorkspacePaneTabSnapshot &tab : m_tabs) {
        PaneTabDisplayItem item;
        item.id = tab.id;
        item.title = tab.pane.isDropZoneMode.value_or(false) || tab.title.isEmpty()
            ? PaneSnapshotRules::paneTabTitle(tab.pane) : tab.title;
        item.toolTip = FilePath::displayText(FilePath::fromUrl(PaneSnapshotPath::url(tab.pane.directoryPath)));
        items.append(item);
    }
    return items;
}

void PaneTabController::refreshPaneTabHeader()
{
    if (!m_pane.hasHeader())
        return;
    // The column state of a tab that is gone goes with it.
    for (auto entry = m_columnRuntimeSnapshots.begin(); entry != m_columnRuntimeSnapshots.end();) {
        if (hasTab(entry->first))
            ++entry;
        else
            entry = m_columnRuntimeSnapshots.erase(entry);
    }
    m_pane.showTabs(displayItems(), m_activeID);
}

void PaneTabController::saveRuntimeColumnSnapshot(const WorkspacePaneSnapshot &snapshot, bool skipCapture)
{
    if (!m_activeID)
        return;
    if (snapshot.viewMode == columnMode) {
        if (skipCapture)
            return;
        if (std::optional<RuntimeColumnSnapshot> captured = m_pane.captureColumnRuntimeSnapshot()) {
            m_columnRuntimeSnapshots.erase(*m_activeID);
            m_columnRuntimeSnapshots.emplace(*m_activeID, std::move(*captured));
        }
        return;
    }
    if (snapshot.viewMode == qint64(ViewMode::list) || snapshot.viewMode == qint64(ViewMode::icon))
        m_columnRuntimeSnapshots.erase(*m_activeID);
}

std::optional<RuntimeColumnSnapshot> PaneTabController::runtimeColumnSnapshotForTab(const WorkspacePaneSnapshot &snapshot) const
{
    if (snapshot.viewMode != columnMode || !m_activeID)
        return std::nullopt;
    const auto entry = m_columnRuntimeSnapshots.find(*m_activeID);
    if (entry == m_columnRuntimeSnapshots.end())
        return std::nullopt;
    const QUrl folder = FilePath::toUrl(FilePath::standardized(PaneSnapshotPath::bytes(snapshot.directoryPath)));
    if (FilePath::standardizedUrl(entry->second.rootDirectoryURL) != folder)
        return std::nullopt;
    return entry->second;
}

std::optional<RuntimeColumnSnapshot> PaneTabController::runtimeColumnSnapshotForSeeding(const std::optional<QString> &tabID) const
{
    if (tabID) {
        if (const auto entry = m_columnRuntimeSnapshots.find(*tabID); entry != m_columnRuntimeSnapshots.end())
            return entry->second;
    }
    return m_pane.captureColumnRuntimeSnapshot();
}

void PaneTabController::clearDropZoneModeInOtherTabs(const std::optional<QString> &keepingTabID)
{
    syncActivePaneTabSnapshot(true, true);
    bool changed = false;
    for (WorkspacePaneTabSnapshot &tab : m_tabs) {
        if (keepingTabID && tab.id == *keepingTabID)
            continue;
        if (!tab.pane.isDropZoneMode.value_or(false))
            continue;
        tab.pane.isDropZoneMode = false;
        tab.pane.dropZoneViewMode.reset();
        tab.title = PaneSnapshotRules::paneTabTitle(tab.pane);
        tab.updatedAt = m_dateClock.now();
        changed = true;
    }
    if (changed)
        refreshPaneTabHeader();
}

// Commands.

void PaneTabController::showTabAt(int index)
{
    m_activeID = m_tabs[index].id;
    applyPaneTabSnapshot(m_tabs[index].pane);
    refreshPaneTabHeader();
}

WorkspacePaneSnapshot PaneTabController::normalModeSnapshot() const
{
    WorkspacePaneSnapshot snapshot;
    snapshot.directoryPath = PaneSnapshotPath::ofUrl(m_pane.effectiveDirectoryURL());
    snapshot.viewMode = qint64(m_pane.savedNormalViewMode().value_or(ViewMode::list));
    snapshot.isDropZoneMode = false;
    return snapshot;
}

void PaneTabController::newPaneTab()
{
    if (m_tabs.size() >= paneTabLimit) {
        m_pane.beep();
        return;
    }
    const State before = state();
    syncActivePaneTabSnapshot(true, true);
    const std::optional<RuntimeColumnSnapshot> runtimeSource = runtimeColumnSnapshotForSeeding(before.activeID);
    const WorkspacePaneSnapshot seed = m_pane.isDropZoneMode()
        ? normalModeSnapshot()
        : PaneSnapshotRules::newPaneTabSeedSnapshot(captureCurrentPaneSnapshot(true));
    const WorkspacePaneTabSnapshot tab = makeTab(seed);
    // The new tab opens with the columns of the tab it came from.
    if (seed.viewMode == columnMode && runtimeSource)
        m_columnRuntimeSnapshots.emplace(tab.id, PaneSnapshotRules::newPaneTabRuntimeSeedSnapshot(*runtimeSource));
    const auto active = activePaneTabIndex();
    const int position = active ? *active + 1 : int(m_tabs.size());
    m_tabs.insert(position, tab);
    showTabAt(position);
    registerUndo(before, L10n::text(QStringLiteral("menu.newPaneTab")));
}

void PaneTabController::insertPaneTab(const WorkspacePaneSnapshot &snapshot, const QString &actionName)
{
    if (m_tabs.size() >= paneTabLimit) {
        m_pane.beep();
        return;
    }
    const State before = state();
    syncActivePaneTabSnapshot(true, true);
    const WorkspacePaneTabSnapshot tab = makeTab(snapshot);
    const auto active = activePaneTabIndex();
    const int position = active ? *active + 1 : int(m_tabs.size());
    m_tabs.insert(position, tab);
    showTabAt(position);
    registerUndo(before, actionName);
}

void PaneTabController::closePaneTab()
{
    const auto active = activePaneTabIndex();
    if (m_tabs.size() <= 1 || !active) {
        m_pane.beep();
        return;
    }
    closePaneTabWithID(m_tabs[*active].id);
}

void PaneTabController::closePaneTabWithID(const QString &tabID)
{
    const int index = indexOf(tabID);
    if (m_tabs.size() <= 1 || index < 0) {
        m_pane.beep();
        return;
    }
    const State before = state();
    syncActivePaneTabSnapshot(true, true);
    m_tabs.removeAt(index);
    showTabAt(std::min(index, int(m_tabs.size()) - 1));
    registerUndo(before, L10n::text(QStringLiteral("paneTab.close")));
}

void PaneTabController::closeOtherPaneTabs(const QString &tabID)
{
    const int index = indexOf(tabID);
    if (m_tabs.size() <= 1 || index < 0) {
        m_pane.beep();
        return;
    }
    const State before = state();
    syncActivePaneTabSnapshot(true, true);
    m_tabs = {m_tabs[indexOf(tabID)]};
    showTabAt(0);
    registerUndo(before, L10n::text(QStringLiteral("paneTab.closeOthers")));
}

void PaneTabController::duplicatePaneTab(const QString &tabID)
{
    const int index = indexOf(tabID);
    if (index < 0 || m_tabs.size() >= paneTabLimit) {
        m_pane.beep();
        return;
    }
    const State before = state();
    syncActivePaneTabSnapshot(true, true);
    WorkspacePaneTabSnapshot copy = m_tabs[indexOf(tabID)];
    if (copy.pane.isDropZoneMode.value_or(false)) {
        WorkspacePaneSnapshot &pane = copy.pane;
        const QByteArray zone = m_pane.dropZoneFolderPath();
        const auto inZone = [&](const QString &path) {
            return FilePath::isSameOrInside(FilePath::standardized(PaneSnapshotPath::bytes(path)), zone);
        };
        pane.isDropZoneMode = false;
        pane.dropZoneViewMode.reset();
        if (PaneSnapshotPath::bytes(pane.directoryPath) == zone)
            pane.directoryPath = PaneSnapshotPath::ofUrl(m_pane.effectiveDirectoryURL());
        pane.selectedPaths.removeIf(inZone);
        if (const auto primary = PaneSnapshotRules::primarySelectionURL(pane);
            primary && FilePath::isSameOrInside(FilePath::fromUrl(*primary), zone))
            pane.selectedBookmarkData.reset();
        copy.title = PaneSnapshotRules::paneTabTitle(pane);
    }
    copy.id = uniqueID(newTabID());
    copy.updatedAt = m_dateClock.now();
    if (const auto entry = m_columnRuntimeSnapshots.find(tabID); entry != m_columnRuntimeSnapshots.end())
        m_columnRuntimeSnapshots.emplace(copy.id, entry->second);
    m_tabs.insert(index + 1, copy);
    showTabAt(index + 1);
    registerUndo(before, L10n::text(QStringLiteral("paneTab.duplicate")));
}

void PaneTabController::reorderDroppedPaneTab(const QString &tabID, int dropIndex)
{
    const int from = indexOf(tabID);
    if (m_tabs.size() < 2 || from < 0)
        return;
    int to = std::clamp(dropIndex, 0, int(m_tabs.size()));
    if (from < to)
        --to;
    if (to == from)
        return;
    syncActivePaneTabSnapshot(true, true);
    m_tabs.move(from, to);
    refreshPaneTabHeader();
}

void PaneTabController::openFolderInNewPaneTab(const QUrl &folder)
{
    WorkspacePaneSnapshot snapshot;
    snapshot.directoryPath = PaneSnapshotPath::ofUrl(FilePath::standardizedUrl(folder));
    snapshot.viewMode = qint64(m_pane.savedNormalViewMode().value_or(m_pane.viewMode()));
    snapshot.isDropZoneMode = false;
    insertPaneTab(snapshot, L10n::text(QStringLiteral("menu.openFolderInNewPaneTab")));
}

void PaneTabController::revealInAdjacentPaneNewTab(const QList<QUrl> &urls)
{
    // The first URL the caller gave decides, so duplicates are dropped keeping the order.
    QList<QUrl> unique;
    for (const QUrl &url : urls) {
        const QUrl standardized = FilePath::standardizedUrl(url);
        if (!unique.contains(standardized))
            unique.append(standardized);
    }
    if (unique.isEmpty())
        return;
    const QByteArray item = FilePath::fromUrl(unique.first());
    const QByteArray folder = FilePath::parent(item);
    WorkspacePaneSnapshot snapshot;
    snapshot.directoryPath = PaneSnapshotPath::text(folder);
    snapshot.viewMode = qint64(m_pane.savedNormalViewMode().value_or(m_pane.viewMode()));
    snapshot.selectedPaths = {PaneSnapshotPath::text(item)};
    if (snapshot.viewMode == columnMode)
        snapshot.activeDirectoryPath = snapshot.directoryPath;
    snapshot.isDropZoneMode = false;
    snapshot.selectedBookmarkData = BookmarkData::create(item);
    insertPaneTab(snapshot, L10n::text(QStringLiteral("menu.revealInAdjacentPaneNewTab")));
}

// Moves between panes.

bool PaneTabController::canTakeMovedPaneTab() const
{
    return !m_pane.isDropZoneMode() && m_tabs.size() < paneTabLimit;
}

std::optional<WorkspacePaneTabSnapshot> PaneTabController::removePaneTabForMove(const QString &tabID)
{
    if (m_tabs.size() < 2 || !hasTab(tabID))
        return std::nullopt;
    syncActivePaneTabSnapshot(true, true);
    const int index = indexOf(tabID);
    WorkspacePaneTabSnapshot tab = m_tabs.takeAt(index);
    showTabAt(std::min(index, int(m_tabs.size()) - 1));
    return tab;
}

bool PaneTabController::insertMovedPaneTab(WorkspacePaneTabSnapshot tab, int index)
{
    if (!canTakeMovedPaneTab()) {
        m_pane.beep();
        return false;
    }
    syncActivePaneTabSnapshot(true, true);
    const int position = std::clamp(index, 0, int(m_tabs.size()));
    tab.id = uniqueID(tab.id);
    tab.title = PaneSnapshotRules::paneTabTitle(tab.pane);
    tab.updatedAt = m_dateClock.now();
    m_tabs.insert(position, tab);
    showTabAt(position);
    return true;
}

// Undo.

void PaneTabController::registerUndo(const State &before, const QString &actionName)
{
    const State after = state();
    m_undo.registerUndo(this, [this, before, after, actionName] { undoPaneTabsChange(before, after, actionName); });
    m_undo.setActionName(actionName);
}

void PaneTabController::undoPaneTabsChange(const State &restore, const State &opposite, const QString &actionName)
{
    applyPaneTabsState(restore.tabs, restore.activeID);
    m_undo.registerUndo(this, [this, restore, opposite, actionName] { undoPaneTabsChange(opposite, restore, actionName); });
    m_undo.setActionName(actionName);
}

void PaneTabController::applyPaneTabsState(const QList<WorkspacePaneTabSnapshot> &tabs, const std::optional<QString> &activeID)
{
    m_tabs = tabs;
    if (m_tabs.isEmpty()) {
        const WorkspacePaneTabSnapshot tab = makeTab(captureCurrentPaneSnapshot(true));
        m_tabs = {tab};
        showTabAt(0);
        return;
    }
    const int index = activeID ? indexOf(*activeID) : -1;
    showTabAt(std::max(index, 0));
}

void PaneTabController::restorePaneTabs(const std::optional<QList<WorkspacePaneTabSnapshot>> &tabs,
                               const std::optional<QString> &activeID, const WorkspacePaneSnapshot &fallback)
{
    QList<WorkspacePaneTabSnapshot> list = tabs.value_or(QList<WorkspacePaneTabSnapshot>{}).mid(0, paneTabLimit);
    if (list.isEmpty()) {
        m_tabs.clear();
        m_tabs = {makeTab(fallback)};
        showTabAt(0);
        return;
    }
    m_tabs.clear();
    for (WorkspacePaneTabSnapshot tab : list) {
        // Ids stay unique within the pane even when the stored list repeats one.
        tab.id = uniqueID(tab.id);
        tab.title = PaneSnapshotRules::paneTabTitle(tab.pane);
        m_tabs.append(tab);
    }
    const int active = activeID ? indexOf(*activeID) : -1;
    showTabAt(std::max(active, 0));
}

// Switching.

void PaneTabController::selectPaneTab(const QString &tabID)
{
    const int index = indexOf(tabID);
    if (index < 0 || m_activeID == tabID)
        return;
    m_restoringSelection = true;
    syncActivePaneTabSnapshot(false, false);
    m_activeID = tabID;
    applyPaneTabSnapshot(m_tabs[indexOf(tabID)].pane);
    refreshPaneTabHeader();
    m_scheduler.after(finishRestoringSelectionDelayMs, this, [this, tabID] {
        if (m_activeID == tabID)
            m_restoringSelection = false;
    });
}

bool PaneTabController::isDropZoneTab(const WorkspacePaneSnapshot &snapshot) const
{
    if (snapshot.isDropZoneMode)
        return *snapshot.isDropZoneMode;
    return PaneSnapshotPath::bytes(snapshot.directoryPath) == m_pane.dropZoneFolderPath();
}

void PaneTabController::applyPaneTabSnapshot(const WorkspacePaneSnapshot &snapshot)
{
    m_applyingSwitch = true;
    const int sequence = m_restore->begin(snapshot);
    const bool dropZoneTab = isDropZoneTab(snapshot);
    const std::optional<ViewMode> mode = viewModeOf(snapshot.viewMode);

    // Leaving the drop zone restores the folder it was entered from; done first, and told to
    // stay, so the navigation below lands in the tab's own folder and view mode.
    if (!dropZoneTab && m_pane.isDropZoneMode())
        m_pane.exitDropZoneMode(mode, false);

    // A column-view tab whose columns are kept in memory comes back without listing them.
    std::optional<RuntimeColumnSnapshot> cached;
    if (mode == ViewMode::column && m_pane.isColumnViewShown())
        cached = runtimeColumnSnapshotForTab(snapshot);
    if (mode)
        m_pane.changeViewMode(*mode);
    const bool columnSwitch = mode == ViewMode::column;

    const QByteArray folder = FilePath::standardized(PaneSnapshotPath::bytes(snapshot.directoryPath));
    const bool alreadyThere = FilePath::standardized(FilePath::fromUrl(m_pane.effectiveDirectoryURL())) == folder;
    const bool navigates = !(dropZoneTab && folder == m_pane.dropZoneFolderPath()) && !(cached && alreadyThere);
    // The folder change the navigation brings must not start the restored chain again.
    if (cached && navigates)
        m_pane.keepRestoredColumnsThroughNavigation(true);
    if (navigates)
        m_pane.navigate(FilePath::toUrl(folder));

    if (cached && m_pane.isColumnViewShown() && m_pane.restoreColumnRuntimeSnapshot(*cached)) {
        // The columns show the rows they had when the tab was hidden; the folders may have
        // changed since (a file removed would stay listed for good), so each is read once more,
        // after the switch, the way a change there is read.
        m_pane.readRestoredColumnsAgain();
        m_pane.suppressColumnItemsReloadUntil(m_clock.now().addMSecs(runtimeRestoreItemsReloadSuppressionMs));
        m_restore->ignoreUserOverridesUntil(m_clock.now().addMSecs(runtimeRestoreOverrideGraceMs));
        m_restore->finish(sequence, snapshot);
    } else {
        if (cached && navigates)
            m_pane.keepRestoredColumnsThroughNavigation(false);
        startSelectionRestore(snapshot, sequence, columnSwitch);
    }

    if (dropZoneTab) {
        if (!m_pane.isDropZoneMode())
            m_pane.enterDropZoneMode();
        if (snapshot.dropZoneViewMode == 0 || snapshot.dropZoneViewMode == 1)
            m_pane.switchDropZoneViewMode(int(*snapshot.dropZoneViewMode));
    }
    m_applyingSwitch = false;
}

void PaneTabController::startSelectionRestore(const WorkspacePaneSnapshot &snapshot, int sequence, bool columnSwitch)
{
    PaneTabRestoreMachine &restore = *m_restore;
    QList<QUrl> selection;
    if (const auto url = PaneSnapshotRules::primarySelectionURL(snapshot))
        selection = {*url};
    const QList<QUrl> chain = PaneSnapshotRules::existingColumnSelectionURLs(snapshot);
    restore.setColumnSelectionReportsSuppressed(columnSwitch);

    QPointer<PaneTabController> self(this);
    const auto completion = [self, sequence] {
        if (self)
            self->m_restore->checkCompletion(sequence);
    };

    if (snapshot.activeDirectoryPath) {
        const QUrl active = PaneSnapshotPath::url(*snapshot.activeDirectoryPath);
        if (columnSwitch && !chain.isEmpty())
            restore.joinColumnSelectionChainRestore(chain, sequence, completion);
        else if (columnSwitch && !selection.isEmpty())
            restore.scheduleColumnSelectionRestore(active, selection, sequence, completion);
        else if (columnSwitch)
            restore.scheduleColumnPathRestore(active, sequence, false, completion);
        else if (!selection.isEmpty())
            m_pane.scheduleSelection(selection, sequence, completion);
        else
            restore.checkCompletion(sequence);
        return;
    }
    if (columnSwitch && !chain.isEmpty())
        restore.joinColumnSelectionChainRestore(chain, sequence, completion);
    else if (!selection.isEmpty())
        m_pane.scheduleSelection(selection, sequence, completion);
    else
        restore.checkCompletion(sequence);
}

void PaneTabController::detectRestoreUserOverride(const WorkspacePaneSnapshot &current)
{
    m_restore->detectUserOverride(current);
}
