#pragma once

#include <QString>
#include <QTemporaryDir>

// A small XFS volume, made in an image file and mounted through a loop device for one test: a
// disk that clones file data (reflink), whatever disk the tests run on. Mounting needs
// privileges (root) and the XFS tools; when either is missing, isMounted() is false and the
// test skips with message(). Unmounted on destruction; the image goes with its folder.
class ReflinkVolume
{
public:
    ReflinkVolume();
    ~ReflinkVolume();
    ReflinkVolume(const ReflinkVolume &) = delete;
    ReflinkVolume &operator=(const ReflinkVolume &) = delete;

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
