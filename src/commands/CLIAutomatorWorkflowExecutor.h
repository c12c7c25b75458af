#pragma once

#include "commands/AutomatorWorkflowExecuting.h"
#include "commands/RunningWorkflowProcesses.h"

#include <QByteArray>
#include <memory>
#include <optional>

// Runs a workflow of the Services folder: an executable file "X.workflow", or "X.workflow/run"
// inside a folder. The tool gets the input paths as its arguments (absolute, so none reads as an
// option) and on standard input, one a line with a final line feed, after which its input is
// closed. No shell; the application's environment and working folder; a session of its own, so
// quitting can stop the tool and whatever it started. Both output streams are read while it runs,
// each kept up to 1 MiB (the rest is read and dropped, and the text marked as cut). There is no
// time limit. Blocks its worker until the tool has ended.
class CLIAutomatorWorkflowExecutor : public AutomatorWorkflowExecuting
{
public:
    static constexpr qsizetype streamLimit = 1024 * 1024;

    explicit CLIAutomatorWorkflowExecutor(
        std::shared_ptr<RunningWorkflowProcesses> running = std::make_shared<RunningWorkflowProcesses>());

    Outcome execute(const QUrl &workflow, const QList<QUrl> &inputs) override;
    const std::shared_ptr<RunningWorkflowProcesses> &runningProcesses() const { return m_running; }

    // What runs for the workflow at path: path itself, or its "run" when it is a folder.
    static QByteArray programPath(const QByteArray &workflowPath);
    // Why the paths cannot be handed over (a line feed would split a path into two input
    // lines; bytes that are not UTF-8 cannot travel in an argument unchanged); none when they can.
    static std::optional<QString> inputProblem(const QList<QByteArray> &paths);
    // The text of a stream: empty when the bytes are not UTF-8; a cut stream loses the
    // incomplete character at its end and gets the cut mark.
    static QString streamText(const QByteArray &bytes, bool cut);

private:
    std::shared_ptr<RunningWorkflowProcesses> m_running;
};
