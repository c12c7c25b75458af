#pragma once

#include <QString>
#include <QTemporaryDir>

// A small ext4 volume with 128-byte inodes, which keep no birth times (as NFS and many
// user-space file systems keep none either), made in an image file and mounted through a loop
// device for one test. Its inodes still keep generation numbers. Mounting needs privileges
// (root) and mke2fs; when either is missing, isMounted() is false and the test skips with
// message(). Unmounted on destruction; the image goes with its folder.
class BirthlessVolume
{
public:
    BirthlessVolume();
    ~BirthlessVolume();
    BirthlessVolume(const BirthlessVolume &) = delete;
    BirthlessVolume &operator=(const BirthlessVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_mountPoint; }
    QString path(const QString &relative) const { return path() + QLatin1Char('/') + relative; }
    QString message() const { return m_message; }

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_message;
};
