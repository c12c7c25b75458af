#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// Opens a file with the default application of its MIME type (the freedesktop MIME-apps
// standard, through GIO). A file that can run by itself (an executable or a desktop entry) is
// opened only after the person said so: the question's answer decides, and no answer is no.
class DefaultApplicationOpener
{
public:
    enum class Result { opened, cancelled, noApplication, failed };
    // Asked before a program is opened; the argument is the file's name. True opens it.
    using Confirmation = std::function<bool(const QString &fileName)>;

    explicit DefaultApplicationOpener(Confirmation confirmOpeningProgram);

    Result open(const QUrl &url) const;

    // Whether opening the file at path may run it: a file with an execute permission bit, a
    // desktop entry, or a file whose type (by name) is a program type (scripts, binaries).
    static bool mayRunWhenOpened(const QByteArray &path);

private:
    Confirmation m_confirm;
};
