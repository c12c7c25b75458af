#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program the tests check the program's output against (python's plistlib, updatedb,
// trash-cli) and waits for it as long as the suite waits for any outside tool. On a loaded
// machine such a tool can take many seconds to start; when the wait gives up, `failure()` says
// how long it ran and what it had written, so a slow machine is told apart from a broken tool.
class OutsideTool
{
public:
    // The longest wait for one run, in milliseconds: the same bound as the suite's other waits
    // for outside programs (localedef, mkfs, a child process of a test).
    static constexpr int kWaitMs = 60000;

    // Debian's own interpreter, as the end-to-end scenarios use, or empty when it is missing. The
    // first python3 on PATH can be a version manager's shim that takes seconds to start.
    static QString debianPython();

    // Runs program with arguments, writes input to its standard input and closes it, and waits.
    static OutsideTool run(const QString &program, const QStringList &arguments,
                           const QByteArray &input = {}, const QString &workingDirectory = {});

    // Whether it ended by itself within the wait with exit status 0.
    bool succeeded() const { return m_finished && m_exitCode == 0; }
    // Empty when it succeeded; otherwise the program, how long it ran, how it ended and its error output.
    QString failure() const;

    const QByteArray &output() const { return m_output; }
    const QByteArray &errorOutput() const { return m_errorOutput; }

private:
    QString m_program;
    bool m_finished = false;
    int m_exitCode = -1;
    QString m_error;
    qint64 m_elapsedMs = 0;
    QByteArray m_output;
    QByteArray m_errorOutput;
};
