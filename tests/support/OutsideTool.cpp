#include "OutsideTool.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

QString OutsideTool::debianPython()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    return QFileInfo(python).isExecutable() ? python : QString();
}

OutsideTool OutsideTool::run(const QString &program, const QStringList &arguments, const QByteArray &input,
                             const QString &workingDirectory)
{
    OutsideTool tool;
    tool.m_program = program;
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (process.waitForStarted(kWaitMs)) {
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
        tool.m_finished = process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit;
    }
    tool.m_elapsedMs = clock.elapsed();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kWaitMs);
    }
    tool.m_exitCode = tool.m_finished ? process.exitCode() : -1;
    tool.m_error = process.errorString();
    tool.m_output = process.readAllStandardOutput();
    tool.m_errorOutput = process.readAllStandardError();
    return tool;
}

QString OutsideTool::failure() const
{
    if (succeeded())
        return {};
    const QString ending = m_finished ? QStringLiteral("exited with status %1").arg(m_exitCode)
                                      : QStringLiteral("did not finish (%1)").arg(m_error);
    return QStringLiteral("%1 %2 after %3 ms (the wait is %4 ms); error output:\n%5")
        .arg(m_program, ending)
        .arg(m_elapsedMs)
        .arg(kWaitMs)
        .arg(QString::fromUtf8(m_errorOutput));
}
