#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

// One run of an external tool (zip, unzip), never through a shell: an argument list, its own
// session (setsid) so it can never wait on the user's terminal, LC_ALL and LANG set to C, its
// output and error streams in one pipe, and standard input from /dev/null unless the caller
// writes to it.
//
// A password never travels on the command line or in the environment: when the request names
// terminal prompts, the tool runs with a pseudo-terminal of ours as its controlling terminal.
// Each prompt the tool writes to its output is answered once, in order, on that terminal as soon
// as the tool has turned echo off, and the prompt text is kept out of the output; a prompt that comes again after all
// answers were given, or out of order, stops the tool (zip asks again and again after "line too long").
//
// The tool never outlives the program: it is killed when the program dies, however it dies.
//
// Threads: run() blocks its calling thread (a worker, never the main thread) until the tool has
// ended; the tool is started and waited for on that one thread. isRunning(), interrupt() and terminate() may be called from any thread; signals go
// through a pidfd, so a finished tool's reused process id is never signalled.
class ToolProcess
{
public:
    struct TerminalAnswer
    {
        QByteArray prompt; // as the tool writes it, e.g. "Enter password: "
        QByteArray answer; // written on the terminal, a line feed is added
        // The prompt ends a line that begins with other text (unzip writes "[archive] entry
        // password: "): it is answered when the output so far ends with it, and that whole line
        // is kept out of the output. Otherwise the prompt begins its line.
        bool endsLine = false;
    };

    struct Request
    {
        QString program;
        QStringList arguments;
        // Bytes, entered in the child (a name that is not UTF-8 still works); empty: inherited.
        QByteArray workingDirectory;
        // Written while the output is read, then the input is closed; none: /dev/null.
        std::optional<QByteArray> input;
        QList<TerminalAnswer> terminalAnswers;
        // A folder descriptor the tool keeps (see descriptorPath); -1: none. The caller owns it.
        int inheritedDirectoryFd = -1;
        // A file descriptor the tool keeps (see fileDescriptorPath); -1: none. The caller owns it.
        int inheritedFileFd = -1;
    };

    struct Result
    {
        bool started = false;
        QString startError;
        int exitCode = -1;
        // The signal that ended the tool, 0 when it exited by itself.
        int signal = 0;
        bool stoppedAtRepeatedPrompt = false;

        bool succeeded() const { return started && signal == 0 && exitCode == 0 && !stoppedAtRepeatedPrompt; }
    };

    // Output arrives in chunks of bytes, in order, on the thread of run().
    using OutputHandler = std::function<void(const QByteArray &chunk)>;

    ToolProcess() = default;
    ToolProcess(const ToolProcess &) = delete;
    ToolProcess &operator=(const ToolProcess &) = delete;
    ~ToolProcess();

    // Runs the tool once; onStarted runs on this thread right after a successful start.
    Result run(const Request &request, const OutputHandler &onOutput,
               const std::function<void()> &onStarted = {});

    bool isRunning() const { return m_running.load(); }
    // The running tool's process id, 0 when none.
    qint64 processId() const { return m_processId.load(); }
    // SIGINT and SIGTERM; false when the tool is not running (or the signal failed).
    bool interrupt();
    bool terminate();
    bool sendSignal(int signal);

    // A path by which the child reaches name inside the folder held open as directoryFd, for a
    // folder path that is not valid UTF-8 and so cannot travel in an argument.
    static QString descriptorPath(int directoryFd, const QByteArray &name);
    // The path by which the child opens the file held open as fd: for a name a tool would read
    // as a pattern ("b[1].zip" matches "b1.zip") or that is not valid UTF-8.
    static QString fileDescriptorPath(int fd);

private:
    void setPidFd(int fd);

    std::atomic<bool> m_running{false};
    std::atomic<qint64> m_processId{0};
    mutable std::mutex m_mutex;
    int m_pidFd = -1;
};
