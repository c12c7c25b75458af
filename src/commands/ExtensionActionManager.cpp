#include "commands/ExtensionActionManager.h"

#include "commands/AutomatorProvider.h"
#include "commands/AutomatorRunner.h"
#include "commands/CLIAutomatorWorkflowExecutor.h"
#include "platform/MainQueue.h"
#include "platform/NaturalTextOrder.h"

#include <QDateTime>
#include <algorithm>
#include <csignal>

ExtensionActionManager &ExtensionActionManager::shared()
{
    // Kept for the life of the process: runs may still call back while it ends.
    static ExtensionActionManager *manager = makeWorkflowManager(AutomatorProvider::defaultServicesFolder()).release();
    return *manager;
}

std::unique_ptr<ExtensionActionManager> ExtensionActionManager::makeWorkflowManager(const QByteArray &servicesFolder)
{
    auto executor = std::make_shared<CLIAutomatorWorkflowExecutor>();
    std::shared_ptr<RunningWorkflowProcesses> running = executor->runningProcesses();
    std::vector<std::unique_ptr<ActionProvider>> providers;
    providers.push_back(std::make_unique<AutomatorProvider>(servicesFolder));
    std::vector<std::unique_ptr<ActionRunner>> runners;
    runners.push_back(std::make_unique<AutomatorRunner>(executor, [running](int signal) {
        // Once stopping, a workflow that was still waiting for a thread is stopped as it starts.
        running->stop();
        running->signalAll(signal);
    }));
    return std::make_unique<ExtensionActionManager>(std::move(providers), std::move(runners));
}

ExtensionActionManager::ExtensionActionManager(std::vector<std::unique_ptr<ActionProvider>> providers,
                                               std::vector<std::unique_ptr<ActionRunner>> runners)
    : m_providers(std::move(providers)), m_results(std::make_shared<Results>())
{
    for (std::unique_ptr<ActionRunner> &runner : runners) {
        const ActionSourceType type = runner->supportedSourceType();
        m_runners.insert_or_assign(type, std::move(runner));
    }
}

ExtensionActionManager::~ExtensionActionManager() = default;

QList<ActionDefinition> ExtensionActionManager::availableActions() const
{
    QList<ActionDefinition> actions;
    for (const std::unique_ptr<ActionProvider> &provider : m_providers)
        actions.append(provider->availableActions());
    std::stable_sort(actions.begin(), actions.end(), [](const ActionDefinition &a, const ActionDefinition &b) {
        return NaturalTextOrder::compare(a.displayName, b.displayName) < 0;
    });
    return actions;
}

std::optional<ActionDefinition> ExtensionActionManager::action(const QString &id) const
{
    for (const ActionDefinition &definition : availableActions())
        if (definition.id == id)
            return definition;
    return std::nullopt;
}

ActionRunner *ExtensionActionManager::runner(ActionSourceType type) const
{
    const auto found = m_runners.find(type);
    return found == m_runners.end() ? nullptr : found->second.get();
}

QString ExtensionActionManager::noRunnerMessage(ActionSourceType type)
{
    return QStringLiteral("No runner registered for ") + ActionSourceTypes::rawValue(type) + QLatin1Char('.');
}

void ExtensionActionManager::run(const ActionDefinition &action, const ActionExecutionContext &context,
                                 Completion completion)
{
    const std::weak_ptr<Results> results = m_results;
    if (ActionRunner *found = runner(action.sourceType)) {
        found->run(action, context, [results, completion](const ActionRunResult &result) {
            recordResult(results, result, completion);
        });
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    recordResult(results, {action.id, now, now, -1, QString(), noRunnerMessage(action.sourceType)}, completion);
}

void ExtensionActionManager::recordResult(const std::weak_ptr<Results> &results, const ActionRunResult &result,
                                          const Completion &completion)
{
    if (const std::shared_ptr<Results> table = results.lock()) {
        {
            std::lock_guard lock(table->lock);
            table->lastResultsByActionID.insert(result.actionID, result);
        }
        if (table->dropCompletions.load())
            return;
    }
    MainQueue::async(nullptr, [completion, result] {
        if (completion)
            completion(result);
    });
}

std::optional<ActionRunResult> ExtensionActionManager::lastResult(const QString &actionID) const
{
    std::lock_guard lock(m_results->lock);
    const auto found = m_results->lastResultsByActionID.constFind(actionID);
    if (found == m_results->lastResultsByActionID.constEnd())
        return std::nullopt;
    return *found;
}

void ExtensionActionManager::terminateRunningActions(int graceMs)
{
    m_results->dropCompletions.store(true);
    for (auto &[type, runner] : m_runners)
        runner->signalRunningTools(SIGTERM);
    bool ended = true;
    for (auto &[type, runner] : m_runners)
        ended = runner->waitForRuns(graceMs) && ended;
    if (ended)
        return;
    for (auto &[type, runner] : m_runners)
        runner->signalRunningTools(SIGKILL);
    for (auto &[type, runner] : m_runners)
        runner->waitForRuns(-1);
}
