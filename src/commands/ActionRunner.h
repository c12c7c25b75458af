#pragma once

#include "commands/ActionDefinition.h"
#include "commands/ActionExecutionContext.h"
#include "commands/ActionRunResult.h"

#include <functional>

// Runs the extension actions of one source type. run() returns at once; the completion is
// called exactly once, on any thread, and every failure arrives in the result (a non-zero
// status with the reason in standardError), never otherwise.
class ActionRunner
{
public:
    using Completion = std::function<void(const ActionRunResult &result)>;

    virtual ~ActionRunner() = default;
    virtual ActionSourceType supportedSourceType() const = 0;
    virtual void run(const ActionDefinition &action, const ActionExecutionContext &context, Completion completion) = 0;
    // Quitting: sends signal to the tools of the runs in progress.
    virtual void signalRunningTools(int signal) { Q_UNUSED(signal); }
    // Waits at most timeoutMs (-1: for ever) until no run is left; true when none is.
    virtual bool waitForRuns(int timeoutMs)
    {
        Q_UNUSED(timeoutMs);
        return true;
    }
};
