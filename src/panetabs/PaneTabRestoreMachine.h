#pragma once

#include "model/WorkspacePaneSnapshot.h"
#include "platform/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

class Clock;
class PaneTabViewState;
class UserInputMonitor;

// Watches a pane after a tab switch until what it shows matches the tab's snapshot: checks
// every 0.08 s, finishes after two matches in a row, re-applies the target (at most every
// 0.35 s) when the views drift, gives up 6 s after the switch, and cancels when the user picks
// something else. A short stabilisation window after a finished restore re-applies the target
// once more against late selection changes. All timing goes through the injected scheduler and
// clock (a steady clock in the application), so a clock jump neither ends nor stretches a
// restore. Main thread only.
class PaneTabRestoreMachine : public QObject
{
    Q_OBJECT
public:
    static constexpr int graceIntervalMs = 6000;
    static constexpr int completionCheckIntervalMs = 80;
    static constexpr int requiredStableMatchCount = 2;
    static constexpr int stabilizationIntervalMs = 200;
    static constexpr int reapplyThrottleIntervalMs = 350;
    static constexpr int maxAttempts = 8;
    static int retryDelayMs(int attempt) { return std::min(attempt * 60, 240); }

    struct Hooks
    {
        // While true a finished restore does not store the pane's state in the active tab.
        std::function<bool()> isApplyingSwitch;
        // Stores what the pane shows in the active tab (title and header refreshed).
        std::function<void()> syncActiveTab;
    };

    PaneTabRestoreMachine(PaneTabViewState &pane, Scheduler &scheduler, Clock &clock, UserInputMonitor &input,
                          Hooks hooks, QObject *parent = nullptr);

    // Starts the restore of a freshly applied snapshot; answers its sequence number.
    int begin(const WorkspacePaneSnapshot &target);

    int restoreSequence() const { return m_sequence; }
    std::optional<int> pendingSequence() const { return m_pendingSequence; }
    const std::optional<WorkspacePaneSnapshot> &pendingTarget() const { return m_pendingTarget; }
    int matchedCount() const { return m_matchedCount; }
    QDateTime recentRestoreDeadline() const { return m_recentDeadline; }
    bool isCheckScheduled() const { return m_checkTimer != 0; }
    std::optional<int> inFlightChainSequence() const { return m_chainSequence; }
    bool columnSelectionReportsSuppressed() const { return m_columnReportsSuppressed; }

    void checkCompletion(int sequence);
    void scheduleCompletionCheck(int sequence);
    // Ends the restore at once as matched (the columns came back from memory).
    void finish(int sequence, const std::optional<WorkspacePaneSnapshot> &target);
    void cancel();
    // A sync found a leftover restore outside every restore window: it ends without more checks.
    void endLeftover();

    void detectUserOverride(const WorkspacePaneSnapshot &current);
    // Until then the changes of the input that made the switch (the pill's click) are the
    // switch's own, not overrides; a later key or click still is one.
    void ignoreUserOverridesUntil(const QDateTime &until);
    bool isStabilizationWindowOpen() const;
    const std::optional<WorkspacePaneSnapshot> &stabilizationTarget() const { return m_stabilizationTarget; }
    // The target while its window is open, without the paths that have gone since it was set
    // (another program removed them while the tab was hidden): a re-read that no longer lists
    // them shows the target as it can still be, and is not undone. None once its folder is gone.
    std::optional<WorkspacePaneSnapshot> openStabilizationTarget();
    // Re-applies the stabilisation target once; false when nothing was re-applied (the window
    // closed, or a re-apply is under way).
    bool applyPostRestoreStabilization();
    void clearStabilizationTarget() { m_stabilizationTarget.reset(); }

    void setColumnSelectionReportsSuppressed(bool suppressed);

    // The retried restores a switch starts; each runs completion when it ends (not when the
    // pane is gone).
    void joinColumnSelectionChainRestore(const QList<QUrl> &urls, int sequence, std::function<void()> completion);
    void scheduleColumnSelectionRestore(const QUrl &parent, const QList<QUrl> &urls, int sequence,
                                        std::function<void()> completion);
    void scheduleColumnPathRestore(const QUrl &folder, int sequence, bool ignoresRestoreSequence,
                                   std::function<void()> completion);

private:
    bool isCurrent(int sequence) const;
    // Paths another program removed since the target was set (while its tab was hidden, or
    // during the restore) leave it: the restore waits for what can still be shown.
    void dropGonePathsFromPendingTarget();
    void finishRestore(bool matched);
    void clearColumnSuppression();
    void dropChainRestore();
    void reapply(const WorkspacePaneSnapshot &target, int sequence, bool stabilizing);
    void attemptChain(int attempt, int sequence, QList<QUrl> chain, int best, std::shared_ptr<void> token);
    void finishChain(int sequence);
    void attemptColumnSelection(int attempt, int sequence, QUrl parent, QList<QUrl> urls,
                                std::function<void()> completion, std::shared_ptr<void> token);
    void attemptColumnPath(int attempt, int sequence, QUrl folder, bool ignoresSequence, std::function<void()> completion);
    QList<QUrl> shownChain() const;

    PaneTabViewState &m_pane;
    Scheduler &m_scheduler;
    Clock &m_clock;
    UserInputMonitor &m_input;
    Hooks m_hooks;

    int m_sequence = 0;
    std::optional<WorkspacePaneSnapshot> m_pendingTarget; // bookmark already resolved
    std::optional<int> m_pendingSequence;
    int m_matchedCount = 0;
    Scheduler::TimerId m_checkTimer = 0;
    std::optional<int> m_checkSequence;
    QDateTime m_recentDeadline;
    QDateTime m_lastReapplyAt;
    std::optional<int> m_chainSequence;
    std::vector<std::function<void()>> m_chainCompletions;
    std::optional<WorkspacePaneSnapshot> m_stabilizationTarget;
    QDateTime m_stabilizationDeadline;
    bool m_applyingStabilization = false;
    bool m_columnReportsSuppressed = false;
    QDateTime m_suppressOverrideUntil;
    quint64 m_switchInput = 0;
};
