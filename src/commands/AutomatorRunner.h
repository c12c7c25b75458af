#pragma once

#include "commands/ActionRunner.h"
#include "commands/AutomatorWorkflowExecuting.h"

#include <QThreadPool>
#include <functional>
#include <memory>

// Runs workflow actions, each on a thread of its own pool for as long as its tool runs (several
// runs at once are fine), with the selected items as input, else the current folder alone. The
// completion is called on that worker.
class AutomatorRunner : public ActionRunner
{
public:
    static inline const QString missingWorkflowMessage = QStringLiteral("Workflow URL is missing.");
    // How many workflows may run at the same moment; later ones wait for a thread.
    static constexpr int maximumConcurrentRuns = 16;

    // signalTools: sends a signal to every tool running now (the executor's table); none: no tool
    // is signalled.
    explicit AutomatorRunner(std::shared_ptr<AutomatorWorkflowExecuting> executor,
                             std::function<void(int signal)> signalTools = {});
    ~AutomatorRunner() override;

    ActionSourceType supportedSourceType() const override { return ActionSourceType::automator; }
    void run(const ActionDefinition &action, const ActionExecutionContext &context, Completion completion) override;
    void signalRunningTools(int signal) override;
    bool waitForRuns(int timeoutMs) override;

    // The executor's inputs for a context.
    static QList<QUrl> inputURLs(const ActionExecutionContext &context);

private:
    std::shared_ptr<AutomatorWorkflowExecuting> m_executor;
    std::function<void(int)> m_signalTools;
    QThreadPool m_pool;
};
