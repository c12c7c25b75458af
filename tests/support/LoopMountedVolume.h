#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A small scratch volume for one test, made in a sparse image file and mounted through a loop
// device, so a test meets a file system's own behaviour whatever disk the tests run on. Mounting
// needs privileges (root) and the file system's tools; when either is missing, isMounted() is
// false and the test skips with message(). Unmounted on destruction; the image goes with its
// folder.
class LoopMountedVolume
{
public:
    ~LoopMountedVolume();
    LoopMountedVolume(const LoopMountedVolume &) = delete;
    LoopMountedVolume &operator=(const LoopMountedVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_mountPoint; }
    QString path(const QString &relative) const { return path() + QLatin1Char('/') + relative; }
    QString message() const { return m_message; }

protected:
    // mkfs is run with mkfsArguments followed by the image's path. unavailable says in the skip
    // message what the test misses when the volume cannot be made ("a scratch XFS volume").
    LoopMountedVolume(qint64 imageSize, const QString &mkfs, const QStringList &mkfsArguments,
                      const QString &unavailable);

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_mountPoint;
    QString m_unavailable;
    bool m_mounted = false;
    QString m_message;
};
