#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// Opens a file with the default application of its MIME type (the freedesktop MIME-apps
// standard, through GIO). A file that can run by itself (an executable, a script or a desktop
// entry) never goes to a default handler: the person is asked first (no answer is no), and on
// a yes the program itself is started (a desktop entry through GIO, an executable file directly
// with no shell and no arguments); one that cannot be started that way is not opened at all.
class DefaultApplicationOpener
{
public:
    enum class Result { opened, cancelled, noApplication, failed };
    // Asked before a program is opened; the argument is the file's name. True opens it.
    using Confirmation = std::function<bool(const QString &fileName)>;

    // Starts a file once it may be started (program: it can run by itself and the person said
    // yes); tests replace it. None: the program itself, or the type's default application.
    using Launcher = std::function<Result(const QUrl &url, bool program)>;

    explicit DefaultApplicationOpener(Confirmation confirmOpeningProgram, Launcher launcher = {});

    Result open(const QUrl &url) const;

    // Whether opening the file at path may run it: a file with an execute permission bit, a
    // desktop entry, or a file whose type (by name) is a program type (scripts, binaries).
    static bool mayRunWhenOpened(const QByteArray &path);

    // Starts the program at path as asked for after a yes: opened, or failed when it cannot be
    // started without an interpreter or a shell.
    static Result launchProgram(const QByteArray &path);

private:
    Confirmation m_confirm;
    Launcher m_launcher;
};
