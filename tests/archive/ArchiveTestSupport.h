#pragma once

#include "platform/FilePath.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

// Small helpers of the archive tests: files with byte names, and the archive's member names as
// the zip tools list them.
namespace ArchiveTestSupport {

inline QByteArray bytes(const QString &path)
{
    return path.toUtf8();
}

inline QUrl urlOf(const QByteArray &path)
{
    return FilePath::toUrl(path);
}

inline void writeFile(const QByteArray &path, const QByteArray &contents = "x")
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, contents.constData(), size_t(contents.size())) != contents.size() || ::close(fd) != 0)
        throw std::runtime_error("cannot write a test file");
}

// "zipinfo -1": one member name a line, exactly as stored.
inline QList<QByteArray> zipMembers(const QByteArray &archive)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/zipinfo"), {QStringLiteral("-1"), QString::fromUtf8(archive)});
    process.waitForFinished(-1);
    QList<QByteArray> names = process.readAllStandardOutput().split('\n');
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

// Whether "unzip -tqq -P password" finds the archive intact with that password.
inline bool testsCleanWithPassword(const QByteArray &archive, const QString &password)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/unzip"),
                  {QStringLiteral("-tqq"), QStringLiteral("-P"), password, QString::fromUtf8(archive)});
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace ArchiveTestSupport
