#pragma once

#include "commands/ActionProvider.h"
#include "commands/ActionRunner.h"

#include <QHash>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The application's registry of extension actions: one sorted list from every provider (asked
// afresh at every call), lookup by id, runs through the runner of the action's source type, the
// last result of every action, and every result handed back on the main queue, never inside
// run(). Listing, lookup and run() are called on the main thread.
//
// Quitting stops the runs in progress (terminateRunningActions) and drops their completions, so
// a workflow that hangs cannot hold the application open.
class ExtensionActionManager
{
public:
    using Completion = std::function<void(const ActionRunResult &result)>;

    // The workflows of the Services folder, run by their own tools; created on first use.
    static ExtensionActionManager &shared();
    // The workflows of a Services folder with the standard runner and tool.
    static std::unique_ptr<ExtensionActionManager> makeWorkflowManager(const QByteArray &servicesFolder);

    // A later runner for the same source type replaces an earlier one.
    ExtensionActionManager(std::vector<std::unique_ptr<ActionProvider>> providers,
                           std::vector<std::unique_ptr<ActionRunner>> runners);
    ~ExtensionActionManager();
    ExtensionActionManager(const ExtensionActionManager &) = delete;
    ExtensionActionManager &operator=(const ExtensionActionManager &) = delete;

    // Every provider's actions, in provider order, then sorted stably by display name in
    // the natural name order of file managers ("Item 9" before "Item 10").
    QList<ActionDefinition> availableActions() const;
    // The first listed action with the id; none when it is no longer offered.
    std::optional<ActionDefinition> action(const QString &id) const;
    // An action without a runner completes with status -1 and "No runner registered for <type>.".
    void run(const ActionDefinition &action, const ActionExecutionContext &context, Completion completion);

    // The last result of an action since launch.
    std::optional<ActionRunResult> lastResult(const QString &actionID) const;
    ActionRunner *runner(ActionSourceType type) const;

    // At quit: the running tools get SIGTERM, those still running graceMs later SIGKILL; results
    // that arrive from now on are dropped. Waits for the runs to end.
    void terminateRunningActions(int graceMs = 1000);

    static QString noRunnerMessage(ActionSourceType type);

private:
    // Shared with the runs in progress, which hold it weakly.
    struct Results
    {
        std::mutex lock;
        QHash<QString, ActionRunResult> lastResultsByActionID;
        std::atomic<bool> dropCompletions{false};
    };

    static void recordResult(const std::weak_ptr<Results> &results, const ActionRunResult &result,
                             const Completion &completion);

    std::vector<std::unique_ptr<ActionProvider>> m_providers;
    std::map<ActionSourceType, std::unique_ptr<ActionRunner>> m_runners;
    std::shared_ptr<Results> m_results;
};
