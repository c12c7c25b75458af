#include "commands/CLIAutomatorWorkflowExecutor.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringDecoder>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One output stream: the first streamLimit bytes, the rest counted as cut.
struct StreamBuffer
{
    QByteArray bytes;
    bool cut = false;

    void append(const QByteArray &chunk)
    {
        const qsizetype room = CLIAutomatorWorkflowExecutor::streamLimit - bytes.size();
        if (chunk.size() > room)
            cut = true;
        if (room > 0)
            bytes.append(chunk.constData(), qMin(room, chunk.size()));
    }
};

// The length of bytes without an incomplete UTF-8 sequence at its end.
qsizetype completeUtf8Length(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes.at(size - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const int length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
        return length > back ? size - back : size;
    }
    return size;
}

AutomatorWorkflowExecuting::Outcome refused(const QString &reason)
{
    return {-1, QString(), reason};
}

} // namespace

CLIAutomatorWorkflowExecutor::CLIAutomatorWorkflowExecutor(std::shared_ptr<RunningWorkflowProcesses> running)
    : m_running(std::move(running))
{
}

QByteArray CLIAutomatorWorkflowExecutor::programPath(const QByteArray &workflowPath)
{
    struct stat info {};
    if (::stat(workflowPath.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return FilePath::join(workflowPath, "run");
    return workflowPath;
}

std::optional<QString> CLIAutomatorWorkflowExecutor::inputProblem(const QList<QByteArray> &paths)
{
    for (const QByteArray &path : paths) {
        if (path.contains('\n'))
            return L10n::format(QStringLiteral("extensionAction.error.lineFeedInPath"), {FilePath::displayText(path)});
        if (!FilePath::isValidUtf8(path))
            return L10n::format(QStringLiteral("extensionAction.error.pathNotText"), {FilePath::displayText(path)});
    }
    return std::nullopt;
}

QString CLIAutomatorWorkflowExecutor::streamText(const QByteArray &bytes, bool cut)
{
    const QByteArray kept = cut ? bytes.left(completeUtf8Length(bytes)) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(kept);
    if (decoder.hasError())
        text.clear();
    if (cut) {
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += L10n::text(QStringLiteral("extensionAction.outputCut"));
    }
    return text;
}

AutomatorWorkflowExecuting::Outcome CLIAutomatorWorkflowExecutor::execute(const QUrl &workflow,
                                                                          const QList<QUrl> &inputs)
{
    QList<QByteArray> paths;
    for (const QUrl &url : inputs)
        paths.append(FilePath::absolute(FilePath::fromUrl(url)));
    if (const std::optional<QString> problem = inputProblem(paths))
        return refused(*problem);
    const QByteArray program = programPath(FilePath::fromUrl(workflow));
    if (const std::optional<QString> problem = inputProblem({program}))
        return refused(*problem);

    QStringList arguments;
    QByteArray input;
    for (const QByteArray &path : std::as_const(paths)) {
        arguments.append(QString::fromUtf8(path));
        input += path + '\n';
    }

    QProcess process;
    process.setProgram(QString::fromUtf8(program));
    process.setArguments(arguments);
    // A session of its own: it can never wait on a terminal, and its whole group can be stopped.
    process.setChildProcessModifier([] { ::setsid(); });
    StreamBuffer output;
    StreamBuffer error;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                     [&] { output.append(process.readAllStandardOutput()); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { error.append(process.readAllStandardError()); });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);

    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1))
        return refused(process.errorString());
    const auto processID = pid_t(process.processId());
    if (!m_running->add(processID))
        ::kill(-processID, SIGKILL);
    // A tool that closes its input early only makes this write fail; the run goes on.
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    m_running->remove(processID);
    output.append(process.readAllStandardOutput());
    error.append(process.readAllStandardError());

    // A tool ended by a signal reports the signal's number, as the system's task objects do.
    qint32 status = process.exitCode();
    if (process.exitStatus() == QProcess::CrashExit && status == 0)
        status = -1;
    return {status, streamText(output.bytes, output.cut), streamText(error.bytes, error.cut)};
}
