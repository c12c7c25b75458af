#include "panetabs/PaneTabRestoreMachine.h"

#include "platform/FilePath.h"
#include "panetabs/PaneSnapshotPath.h"
#include "panetabs/PaneSnapshotRules.h"
#include "panetabs/PaneSnapshotCapture.h"
#include "panetabs/PaneTabViewState.h"
#include "platform/Clock.h"
#include "platform/UserInputMonitor.h"

#include <QPointer>
#include <QTimeZone>

namespace {

const QDateTime &distantPast()
{
    static const QDateTime past = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    return past;
}

QList<QUrl> standardized(const QList<QUrl> &urls)
{
    QList<QUrl> result;
    result.reserve(urls.size());
    for (const QUrl &url : urls)
        result.append(FilePath::standardizedUrl(url));
    return result;
}

int commonPrefixLength(const QList<QUrl> &a, const QList<QUrl> &b)
{
    int n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

QList<QUrl> selectionOf(const WorkspacePaneSnapshot &target)
{
    if (const auto url = PaneSnapshotRules::primarySelectionURL(target))
        return {*url};
    return {};
}

} // namespace

PaneTabRestoreMachine::PaneTabRestoreMachine(PaneTabViewState &pane, Scheduler &scheduler, Clock &clock,
                                             UserInputMonitor &input, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_input(input)
    , m_hooks(std::move(hooks))
    , m_recentDeadline(distantPast())
    , m_lastReapplyAt(distantPast())
    , m_stabilizationDeadline(distantPast())
    , m_suppressOverrideUntil(distantPast())
{
}

int PaneTabRestoreMachine::begin(const WorkspacePaneSnapshot &target)
{
    ++m_sequence;
    m_pendingTarget = PaneSnapshotRules::withResolvedSelection(target);
    dropGonePathsFromPendingTarget();
    m_pendingSequence = m_sequence;
    m_matchedCount = 0;
    m_lastReapplyAt = distantPast();
    m_recentDeadline = m_clock.now().addMSecs(graceIntervalMs);
    return m_sequence;
}

void PaneTabRestoreMachine::dropGonePathsFromPendingTarget()
{
    // A target whose folder is gone is kept whole: the restore ends by its grace and leaves the
    // tab's stored state alone.
    if (m_pendingTarget)
        if (std::optional<WorkspacePaneSnapshot> kept = PaneSnapshotRules::withoutGonePaths(*m_pendingTarget))
            m_pendingTarget = std::move(kept);
}

bool PaneTabRestoreMachine::isCurrent(int sequence) const
{
    return m_sequence == sequence && m_pendingSequence == sequence;
}

void PaneTabRestoreMachine::checkCompletion(int sequence)
{
    if (m_pendingSequence != sequence)
        return;
    dropGonePathsFromPendingTarget();
    const WorkspacePaneSnapshot current = PaneSnapshotCapture::capture(m_pane, false);
    const QDateTime now = m_clock.now();
    const bool expired = now >= m_recentDeadline;
    const bool matched = !m_pendingTarget || PaneSnapshotRules::snapshotsMatch(current, *m_pendingTarget);
    if (matched) {
        if (!expired) {
            ++m_matchedCount;
            if (m_matchedCount < requiredStableMatchCount) {
                scheduleCompletionCheck(sequence);
                return;
            }
        } else {
            m_matchedCount = 0;
        }
        finishRestore(true);
        return;
    }
    m_matchedCount = 0;
    if (expired) {
        finishRestore(false);
        return;
    }
    if (m_pendingTarget && PaneSnapshotRules::isStrictColumnChainPrefix(current, *m_pendingTarget)) {
        scheduleCompletionCheck(sequence);
        return;
    }
    if (m_lastReapplyAt.msecsTo(now) >= reapplyThrottleIntervalMs) {
        m_lastReapplyAt = now;
        if (m_pendingTarget)
            reapply(*m_pendingTarget, sequence, false);
    }
    scheduleCompletionCheck(sequence);
}

void PaneTabRestoreMachine::scheduleCompletionCheck(int sequence)
{
    if (m_checkTimer != 0) {
        if (m_checkSequence == sequence)
            return;
        // A check queued for an older restore would only find it superseded and stop; the
        // newest restore takes its place so it is still checked.
        m_scheduler.cancel(m_checkTimer);
    }
    m_checkSequence = sequence;
    m_checkTimer = m_scheduler.after(completionCheckIntervalMs, this, [this, sequence] {
        m_checkTimer = 0;
        m_checkSequence.reset();
        checkCompletion(sequence);
    });
}

void PaneTabRestoreMachine::finishRestore(bool matched)
{
    if (matched && m_pendingTarget) {
        m_stabilizationTarget = m_pendingTarget;
        m_stabilizationDeadline = m_clock.now().addMSecs(stabilizationIntervalMs);
    } else {
        m_stabilizationTarget.reset();
        m_stabilizationDeadline = distantPast();
    }
    const int sequence = *m_pendingSequence;
    m_pendingTarget.reset();
    m_pendingSequence.reset();
    m_matchedCount = 0;
    m_lastReapplyAt = distantPast();
    if (m_chainSequence == sequence)
        dropChainRestore();
    clearColumnSuppression();
    // A restore that timed out (its folder deleted, its volume gone) leaves the tab's stored
    // state alone: storing what the pane shows instead would lose where the tab pointed.
    if (matched && !m_hooks.isApplyingSwitch())
        m_hooks.syncActiveTab();
}

void PaneTabRestoreMachine::finish(int sequence, const std::optional<WorkspacePaneSnapshot> &target)
{
    if (m_pendingSequence != sequence)
        return;
    m_pendingTarget = target ? std::optional(PaneSnapshotRules::withResolvedSelection(*target)) : std::nullopt;
    finishRestore(true);
    m_recentDeadline = distantPast();
}

void PaneTabRestoreMachine::cancel()
{
    if (!m_pendingTarget && !m_stabilizationTarget && !m_chainSequence)
        return;
    m_pendingTarget.reset();
    m_pendingSequence.reset();
    m_matchedCount = 0;
    m_lastReapplyAt = distantPast();
    m_recentDeadline = distantPast();
    dropChainRestore();
    m_stabilizationTarget.reset();
    m_stabilizationDeadline = distantPast();
    clearColumnSuppression();
}

void PaneTabRestoreMachine::endLeftover()
{
    m_pendingTarget.reset();
    m_pendingSequence.reset();
    m_matchedCount = 0;
    m_lastReapplyAt = distantPast();
    clearColumnSuppression();
}

void PaneTabRestoreMachine::dropChainRestore()
{
    m_chainSequence.reset();
    m_chainCompletions.clear();
}

void PaneTabRestoreMachine::setColumnSelectionReportsSuppressed(bool suppressed)
{
    m_columnReportsSuppressed = suppressed;
    if (m_pane.isColumnViewShown())
        m_pane.setColumnSelectionReportsSuppressed(suppressed);
}

void PaneTabRestoreMachine::clearColumnSuppression()
{
    setColumnSelectionReportsSuppressed(false);
}

void PaneTabRestoreMachine::ignoreUserOverridesUntil(const QDateTime &until)
{
    m_suppressOverrideUntil = until;
    m_switchInput = m_input.currentInput();
}

void PaneTabRestoreMachine::detectUserOverride(const WorkspacePaneSnapshot &current)
{
    if (!m_input.isHandlingUserInput())
        return;
    // A key pressed right after the switch is the person's, however soon it comes.
    if (m_clock.now() < m_suppressOverrideUntil && m_input.currentInput() == m_switchInput)
        return;
    if (m_pendingTarget) {
        if (!PaneSnapshotRules::snapshotsMatch(current, *m_pendingTarget))
            cancel();
        return;
    }
    if (m_stabilizationTarget && !PaneSnapshotRules::snapshotsMatch(current, *m_stabilizationTarget))
        cancel();
}

bool PaneTabRestoreMachine::isStabilizationWindowOpen() const
{
    return m_stabilizationTarget && m_clock.now() < m_stabilizationDeadline;
}

std::optional<WorkspacePaneSnapshot> PaneTabRestoreMachine::openStabilizationTarget()
{
    if (!isStabilizationWindowOpen())
        return std::nullopt;
    // A target whose folder is gone cannot be held at all: the window ends.
    m_stabilizationTarget = PaneSnapshotRules::withoutGonePaths(*m_stabilizationTarget);
    return m_stabilizationTarget;
}

bool PaneTabRestoreMachine::applyPostRestoreStabilization()
{
    if (!isStabilizationWindowOpen()) {
        m_stabilizationTarget.reset();
        return false;
    }
    if (m_applyingStabilization)
        return false;
    m_applyingStabilization = true;
    const WorkspacePaneSnapshot target = *m_stabilizationTarget;
    reapply(target, m_sequence, true);
    m_applyingStabilization = false;
    return true;
}

void PaneTabRestoreMachine::reapply(const WorkspacePaneSnapshot &target, int sequence, bool stabilizing)
{
    const QList<QUrl> selection = selectionOf(target);
    if (target.viewMode != qint64(ViewMode::column)) {
        if (!selection.isEmpty())
            m_pane.selectURLsInCurrentView(selection, false, false);
        return;
    }
    if (!m_pane.isColumnViewShown())
        return;
    if (target.activeDirectoryPath)
        m_pane.columnRestorePath(PaneSnapshotPath::url(*target.activeDirectoryPath));
    const QList<QUrl> chain = PaneSnapshotRules::existingColumnSelectionURLs(target);
    if (chain.isEmpty()) {
        if (!selection.isEmpty())
            m_pane.selectURLsInCurrentView(selection, false, false);
    } else if (stabilizing) {
        m_pane.columnRestoreSelectionChain(chain);
    } else {
        joinColumnSelectionChainRestore(chain, sequence, {});
    }
}

QList<QUrl> PaneTabRestoreMachine::shownChain() const
{
    return m_pane.isColumnViewShown() ? standardized(m_pane.columnSelectedURLChain()) : QList<QUrl>{};
}

void PaneTabRestoreMachine::joinColumnSelectionChainRestore(const QList<QUrl> &urls, int sequence,
                                                            std::function<void()> completion)
{
    const QList<QUrl> chain = standardized(urls);
    if (chain.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    if (m_chainSequence == sequence) {
        if (completion)
            m_chainCompletions.push_back(std::move(completion));
        return;
    }
    m_chainSequence = sequence;
    m_chainCompletions.clear();
    if (completion)
        m_chainCompletions.push_back(std::move(completion));
    std::shared_ptr<void> token = m_pane.suppressActivation();
    m_scheduler.after(0, this, [this, sequence, chain, token] { attemptChain(1, sequence, chain, -1, token); });
}

void PaneTabRestoreMachine::attemptChain(int attempt, int sequence, QList<QUrl> chain, int best,
                                         std::shared_ptr<void> token)
{
    if (isCurrent(sequence) && m_pane.viewMode() == ViewMode::column) {
        const int matched = commonPrefixLength(shownChain(), chain);
        const bool progressing = attempt > 1 && matched > 0 && matched > best;
        if (m_pane.isColumnViewShown() && !progressing)
            m_pane.columnRestoreSelectionChain(chain);
        const bool done = m_pane.isColumnViewShown() && commonPrefixLength(shownChain(), chain) == chain.size();
        if (attempt < maxAttempts && !done) {
            const int nextBest = std::max(best, matched);
            m_scheduler.after(retryDelayMs(attempt), this, [this, attempt, sequence, chain, nextBest, token] {
                attemptChain(attempt + 1, sequence, chain, nextBest, token);
            });
            return;
        }
    }
    token.reset();
    finishChain(sequence);
}

void PaneTabRestoreMachine::finishChain(int sequence)
{
    if (m_chainSequence != sequence)
        return;
    m_chainSequence.reset();
    auto completions = std::move(m_chainCompletions);
    m_chainCompletions.clear();
    for (auto &completion : completions)
        completion();
}

void PaneTabRestoreMachine::scheduleColumnSelectionRestore(const QUrl &parent, const QList<QUrl> &urls, int sequence,
                                                           std::function<void()> completion)
{
    QList<QUrl> unique;
    for (const QUrl &url : standardized(urls))
        if (!unique.contains(url))
            unique.append(url);
    if (unique.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    std::shared_ptr<void> token = m_pane.suppressActivation();
    const QUrl folder = FilePath::standardizedUrl(parent);
    m_scheduler.after(0, this, [=, this] { attemptColumnSelection(1, sequence, folder, unique, completion, token); });
}

void PaneTabRestoreMachine::attemptColumnSelection(int attempt, int sequence, QUrl parent, QList<QUrl> urls,
                                                   std::function<void()> completion, std::shared_ptr<void> token)
{
    if (isCurrent(sequence) && m_pane.viewMode() == ViewMode::column) {
        if (m_pane.isColumnViewShown())
            m_pane.columnRestorePath(parent);
        // The restored selection takes the keys only in the active pane: a tab shown in the other
        // pane (a workspace coming back, an undone tab move) leaves them where the person works.
        m_pane.selectURLsInCurrentView(urls, m_pane.isActivePane(), false);
        const QList<QUrl> selected = standardized(m_pane.selectedURLs());
        const bool allSelected = std::all_of(urls.begin(), urls.end(), [&](const QUrl &url) { return selected.contains(url); });
        const QUrl active = m_pane.activeDirectoryURL();
        const bool done = allSelected && !active.isEmpty() && FilePath::standardizedUrl(active) == parent;
        if (!done && attempt < maxAttempts) {
            m_scheduler.after(retryDelayMs(attempt), this, [=, this] {
                attemptColumnSelection(attempt + 1, sequence, parent, urls, completion, token);
            });
            return;
        }
    }
    token.reset();
    if (completion)
        completion();
}

void PaneTabRestoreMachine::scheduleColumnPathRestore(const QUrl &folder, int sequence, bool ignoresRestoreSequence,
                                                      std::function<void()> completion)
{
    const QUrl target = FilePath::standardizedUrl(folder);
    m_scheduler.after(0, this, [=, this] { attemptColumnPath(1, sequence, target, ignoresRestoreSequence, completion); });
}

void PaneTabRestoreMachine::attemptColumnPath(int attempt, int sequence, QUrl folder, bool ignoresSequence,
                                              std::function<void()> completion)
{
    if ((ignoresSequence || isCurrent(sequence)) && m_pane.viewMode() == ViewMode::column) {
        if (m_pane.isColumnViewShown())
            m_pane.columnRestorePath(folder);
        const QUrl active = m_pane.activeDirectoryURL();
        const bool done = !active.isEmpty() && FilePath::standardizedUrl(active) == folder;
        if (!done && attempt < maxAttempts) {
            m_scheduler.after(retryDelayMs(attempt), this, [=, this] {
                attemptColumnPath(attempt + 1, sequence, folder, ignoresSequence, completion);
            });
            return;
        }
    }
    if (completion)
        completion();
}
