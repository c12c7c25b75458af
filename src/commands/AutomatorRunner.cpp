#include "commands/AutomatorRunner.h"

#include <QDateTime>

AutomatorRunner::AutomatorRunner(std::shared_ptr<AutomatorWorkflowExecuting> executor,
                                 std::function<void(int signal)> signalTools)
    : m_executor(std::move(executor)), m_signalTools(std::move(signalTools))
{
    m_pool.setMaxThreadCount(maximumConcurrentRuns);
    // A workflow may run for hours: its thread stays while it runs and goes soon after.
    m_pool.setExpiryTimeout(5000);
}

AutomatorRunner::~AutomatorRunner()
{
    m_pool.waitForDone();
}

QList<QUrl> AutomatorRunner::inputURLs(const ActionExecutionContext &context)
{
    return context.selectedURLs.isEmpty() ? QList<QUrl>{context.currentFolderURL} : context.selectedURLs;
}

void AutomatorRunner::run(const ActionDefinition &action, const ActionExecutionContext &context, Completion completion)
{
    std::shared_ptr<AutomatorWorkflowExecuting> executor = m_executor;
    m_pool.start([executor, action, context, completion = std::move(completion)] {
        ActionRunResult result;
        result.actionID = action.id;
        result.startedAt = QDateTime::currentDateTimeUtc();
        if (!action.sourceURL) {
            result.standardError = missingWorkflowMessage;
        } else {
            const AutomatorWorkflowExecuting::Outcome outcome = executor->execute(*action.sourceURL, inputURLs(context));
            result.terminationStatus = outcome.terminationStatus;
            result.standardOutput = outcome.standardOutput;
            result.standardError = outcome.standardError;
        }
        result.finishedAt = QDateTime::currentDateTimeUtc();
        completion(result);
    });
}

void AutomatorRunner::signalRunningTools(int signal)
{
    if (m_signalTools)
        m_signalTools(signal);
}

bool AutomatorRunner::waitForRuns(int timeoutMs)
{
    return m_pool.waitForDone(timeoutMs);
}
