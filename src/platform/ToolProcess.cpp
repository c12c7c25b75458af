#include "platform/ToolProcess.h"

#include "platform/DescriptorWriter.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>
#include <chrono>
#include <thread>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

// Debian 12's <sys/pidfd.h> declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The pseudo-terminal a password tool gets as its controlling terminal. Nothing the tool writes
// to it is shown anywhere: it is read and dropped.
class Terminal
{
public:
    ~Terminal()
    {
        closeSlave();
        if (m_master >= 0)
            ::close(m_master);
    }

    bool open(QString &error)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128];
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0
            || ::ptsname_r(m_master, name, sizeof name) != 0) {
            error = errorText(errno);
            return false;
        }
        m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_slave < 0) {
            error = errorText(errno);
            return false;
        }
        const int flags = ::fcntl(m_master, F_GETFL);
        ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
        return true;
    }

    int slave() const { return m_slave; }

    void closeSlave()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        m_slave = -1;
    }

    // Answers a prompt once the tool has turned echo off: the zip tools do that with a flush of
    // the terminal's input, which would discard an answer typed before it.
    void answer(const QByteArray &bytes)
    {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(kEchoWaitMs);
        termios settings;
        while (::tcgetattr(m_master, &settings) == 0 && (settings.c_lflag & ECHO)
               && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(2));
        DescriptorWriter::writeAll(m_master, bytes);
    }

    // What the tool writes to its terminal is never shown: read and dropped, so it cannot fill up.
    void drain()
    {
        char buffer[512];
        while (m_master >= 0 && ::read(m_master, buffer, sizeof buffer) > 0) {
        }
    }

private:
    // A tool that reads without turning echo off gets its answer after this long anyway.
    static constexpr int kEchoWaitMs = 2000;

    int m_master = -1;
    int m_slave = -1;
};

// Finds the tool's prompts in its output (each at the start of a line), answers them in order,
// and passes the rest of the output on. A tail that may be the start of a prompt is held back
// until the next chunk shows what it is.
class PromptFilter
{
public:
    explicit PromptFilter(const QList<ToolProcess::TerminalAnswer> &answers) : m_answers(answers) {}

    // Returns the output to pass on; answer receives each answer to write; repeated is set when
    // a prompt comes again after every answer was given.
    QByteArray feed(const QByteArray &chunk, const std::function<void(const QByteArray &)> &answer,
                    bool &repeated)
    {
        m_buffer += chunk;
        QByteArray passed;
        for (;;) {
            const Found found = findPrompt();
            if (found.index < 0) {
                const qsizetype keep = heldBackLength();
                pass(passed, m_buffer.size() - keep);
                return passed;
            }
            pass(passed, found.index);
            m_buffer.remove(0, found.length);
            m_atLineStart = false;
            if (found.prompt == m_next && !repeated) {
                answer(m_answers[m_next++].answer + '\n');
            } else {
                repeated = true;
                m_next = m_answers.size(); // nothing is answered any more
            }
        }
    }

    QByteArray flush()
    {
        QByteArray rest;
        pass(rest, m_buffer.size());
        return rest;
    }

private:
    // Every prompt is looked for: one other than the next expected (asked again, or out of
    // order) means the tool did not take an answer.
    bool atLineStart(qsizetype index) const
    {
        return index == 0 ? m_atLineStart : m_buffer.at(index - 1) == '\n';
    }

    struct Found
    {
        qsizetype index = -1;
        qsizetype length = 0;
        qsizetype prompt = -1;
    };

    Found findPrompt() const
    {
        Found best;
        for (qsizetype p = 0; p < m_answers.size(); ++p) {
            const QByteArray &prompt = m_answers[p].prompt;
            if (m_answers[p].endsLine) {
                // The tool waits after its prompt, so a prompt is always the last thing read.
                if (!m_buffer.endsWith(prompt))
                    continue;
                const qsizetype index = m_buffer.lastIndexOf('\n', m_buffer.size() - prompt.size() - 1) + 1;
                if (best.index < 0 || index < best.index)
                    best = {index, m_buffer.size() - index, p};
                continue;
            }
            for (qsizetype from = 0;;) {
                const qsizetype index = m_buffer.indexOf(prompt, from);
                if (index < 0)
                    break;
                if (atLineStart(index)) {
                    if (best.index < 0 || index < best.index)
                        best = {index, prompt.size(), p};
                    break;
                }
                from = index + 1;
            }
        }
        return best;
    }

    qsizetype heldBackLength() const
    {
        qsizetype keep = 0;
        for (const ToolProcess::TerminalAnswer &answer : m_answers) {
            if (answer.endsLine) {
                // Any unfinished line may still become a prompt's line.
                keep = std::max(keep, m_buffer.size() - (m_buffer.lastIndexOf('\n') + 1));
                continue;
            }
            const QByteArray &prompt = answer.prompt;
            const qsizetype longest = std::min(prompt.size() - 1, m_buffer.size());
            for (qsizetype k = longest; k > keep; --k) {
                const qsizetype start = m_buffer.size() - k;
                if (atLineStart(start) && prompt.startsWith(m_buffer.mid(start))) {
                    keep = k;
                    break;
                }
            }
        }
        return keep;
    }

    void pass(QByteArray &out, qsizetype count)
    {
        if (count <= 0)
            return;
        out += m_buffer.left(count);
        m_atLineStart = m_buffer.at(count - 1) == '\n';
        m_buffer.remove(0, count);
    }

    const QList<ToolProcess::TerminalAnswer> m_answers;
    qsizetype m_next = 0;
    QByteArray m_buffer;
    bool m_atLineStart = true;
};

constexpr int kReadPauseMs = 10;

} // namespace

ToolProcess::~ToolProcess()
{
    setPidFd(-1);
}

QString ToolProcess::descriptorPath(int directoryFd, const QByteArray &name)
{
    return QStringLiteral("/proc/self/fd/%1/").arg(directoryFd) + QString::fromUtf8(name);
}

QString ToolProcess::fileDescriptorPath(int fd)
{
    return QStringLiteral("/dev/fd/%1").arg(fd);
}

void ToolProcess::setPidFd(int fd)
{
    std::lock_guard lock(m_mutex);
    if (m_pidFd >= 0)
        ::close(m_pidFd);
    m_pidFd = fd;
}

bool ToolProcess::interrupt()
{
    return sendSignal(SIGINT);
}

bool ToolProcess::terminate()
{
    return sendSignal(SIGTERM);
}

bool ToolProcess::sendSignal(int signal)
{
    std::lock_guard lock(m_mutex);
    if (!m_running.load() || m_pidFd < 0)
        return false;
    return ::pidfd_send_signal(m_pidFd, signal, nullptr, 0) == 0;
}

ToolProcess::Result ToolProcess::run(const Request &request, const OutputHandler &onOutput,
                                     const std::function<void()> &onStarted)
{
    Result result;
    Terminal terminal;
    const bool usesTerminal = !request.terminalAnswers.isEmpty();
    if (usesTerminal && !terminal.open(result.startError))
        return result;

    int directoryFd = -1;
    if (!request.workingDirectory.isEmpty()) {
        directoryFd = ::open(request.workingDirectory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directoryFd < 0) {
            result.startError = errorText(errno);
            return result;
        }
    }

    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    if (!request.input)
        process.setStandardInputFile(QProcess::nullDevice());
    const int slave = terminal.slave();
    const int inherited = request.inheritedDirectoryFd;
    const int inheritedFile = request.inheritedFileFd;
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([slave, directoryFd, inherited, inheritedFile, parent] {
        // The tool dies with the program: one that outlived a crash would go on writing into a
        // working folder that nothing will ever move into place. The kernel sends the signal
        // when the thread that started the child ends; run() starts the tool and waits for it
        // on its caller's thread, which therefore outlives it. A program that died before this
        // point is caught by its process id: the child then has another parent already.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
        ::setsid();
        if (slave >= 0 && ::ioctl(slave, TIOCSCTTY, 0) != 0)
            ::_exit(127);
        if (directoryFd >= 0 && ::fchdir(directoryFd) != 0)
            ::_exit(127);
        if (inherited >= 0)
            ::fcntl(inherited, F_SETFD, 0);
        if (inheritedFile >= 0)
            ::fcntl(inheritedFile, F_SETFD, 0);
    });

    process.start();
    const bool started = process.waitForStarted(-1);
    if (directoryFd >= 0)
        ::close(directoryFd);
    terminal.closeSlave();
    if (!started) {
        result.startError = process.errorString();
        return result;
    }
    // The process cannot have been reaped yet: only this thread's waits reap it.
    setPidFd(::pidfd_open(pid_t(process.processId()), 0));
    m_processId = process.processId();
    m_running = true;
    result.started = true;
    if (onStarted)
        onStarted();
    if (request.input) {
        process.write(*request.input);
        process.closeWriteChannel();
    }

    PromptFilter filter(request.terminalAnswers);
    const auto deliver = [&](const QByteArray &bytes) {
        QByteArray passed = bytes;
        if (usesTerminal) {
            bool repeated = false;
            passed = filter.feed(bytes, [&](const QByteArray &answer) { terminal.answer(answer); }, repeated);
            if (repeated && !result.stoppedAtRepeatedPrompt) {
                result.stoppedAtRepeatedPrompt = true;
                terminate();
            }
        }
        if (!passed.isEmpty() && onOutput)
            onOutput(passed);
    };

    // Output is read while the input is written (QProcess's waits do both), so neither pipe
    // can fill up and stall the tool. With a terminal, the waits are bounded so that what the
    // tool writes to it is drained as well.
    const int waitMs = usesTerminal ? 200 : -1;
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForReadyRead(waitMs)) {
            deliver(process.readAll());
            // zip flushes a line per member: reading each at once would wake this thread (and
            // switch away from the tool) tens of thousands of times. Once the input is written, a
            // short pause lets the output gather; the pipe holds far more than a pause's worth.
            if (process.bytesToWrite() == 0 && process.state() != QProcess::NotRunning)
                std::this_thread::sleep_for(std::chrono::milliseconds(kReadPauseMs));
        } else if (process.state() != QProcess::NotRunning && !usesTerminal) {
            process.waitForFinished(-1);
        } else if (process.state() != QProcess::NotRunning) {
            process.waitForFinished(waitMs);
        }
        terminal.drain();
    }
    deliver(process.readAll());
    if (usesTerminal && onOutput) {
        const QByteArray rest = filter.flush();
        if (!rest.isEmpty())
            onOutput(rest);
    }

    m_running = false;
    m_processId = 0;
    setPidFd(-1);
    if (process.exitStatus() == QProcess::CrashExit)
        result.signal = process.exitCode() > 0 ? process.exitCode() : SIGKILL;
    else
        result.exitCode = process.exitCode();
    return result;
}
