#include "support/ReflinkVolume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/mount.h>

namespace {

// The smallest XFS that mkfs.xfs makes; the image is sparse, so it takes little room.
constexpr qint64 imageSize = 320 * 1024 * 1024;

} // namespace

ReflinkVolume::ReflinkVolume()
{
    const QString image = m_dir.filePath(QStringLiteral("volume.img"));
    m_mountPoint = m_dir.filePath(QStringLiteral("mount"));
    QFile file(image);
    if (!QDir().mkpath(m_mountPoint) || !file.open(QIODevice::WriteOnly) || !file.resize(imageSize)) {
        m_message = QStringLiteral("cannot make an image for a scratch XFS volume");
        return;
    }
    file.close();
    if (!run(QStringLiteral("mkfs.xfs"), {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("reflink=1"), image})
        || !run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop,nosuid,nodev"), image, m_mountPoint}))
        return;
    m_mounted = true;
}

ReflinkVolume::~ReflinkVolume()
{
    // The loop device of a "-o loop" mount is released with the mount.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}

bool ReflinkVolume::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    m_message = QStringLiteral("cannot mount a scratch XFS volume here (%1: %2); this test needs a disk that clones")
                    .arg(program, process.error() == QProcess::FailedToStart
                                      ? QStringLiteral("not installed")
                                      : QString::fromLocal8Bit(process.readAll()).trimmed());
    return false;
}
