#include "support/LoopMountedVolume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/mount.h>

LoopMountedVolume::LoopMountedVolume(qint64 imageSize, const QString &mkfs, const QStringList &mkfsArguments,
                                     const QString &unavailable)
    : m_unavailable(unavailable)
{
    const QString image = m_dir.filePath(QStringLiteral("volume.img"));
    m_mountPoint = m_dir.filePath(QStringLiteral("mount"));
    QFile file(image);
    if (!QDir().mkpath(m_mountPoint) || !file.open(QIODevice::WriteOnly) || !file.resize(imageSize)) {
        m_message = QStringLiteral("cannot make an image for %1").arg(m_unavailable);
        return;
    }
    file.close();
    if (!run(mkfs, mkfsArguments + QStringList{image})
        || !run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop,nosuid,nodev"), image, m_mountPoint}))
        return;
    m_mounted = true;
}

LoopMountedVolume::~LoopMountedVolume()
{
    // The loop device of a "-o loop" mount is released with the mount.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}

bool LoopMountedVolume::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    m_message = QStringLiteral("cannot mount %1 here (%2: %3)")
                    .arg(m_unavailable, program,
                         process.error() == QProcess::FailedToStart ? QStringLiteral("not installed")
                                                                    : QString::fromLocal8Bit(process.readAll()).trimmed());
    return false;
}
