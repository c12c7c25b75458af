#include "support/BirthlessVolume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/mount.h>

namespace {

// Room for a few small trees; the image is sparse.
constexpr qint64 birthlessImageSize = 8 * 1024 * 1024;

} // namespace

BirthlessVolume::BirthlessVolume()
{
    const QString image = m_dir.filePath(QStringLiteral("volume.img"));
    m_mountPoint = m_dir.filePath(QStringLiteral("mount"));
    QFile file(image);
    if (!QDir().mkpath(m_mountPoint) || !file.open(QIODevice::WriteOnly) || !file.resize(birthlessImageSize)) {
        m_message = QStringLiteral("cannot make an image for a scratch ext4 volume");
        return;
    }
    file.close();
    // No journal: nothing here needs one, and the volume is made faster.
    if (!run(QStringLiteral("mke2fs"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-t"), QStringLiteral("ext4"),
                                        QStringLiteral("-I"), QStringLiteral("128"), QStringLiteral("-O"),
                                        QStringLiteral("^has_journal"), image})
        || !run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop,nosuid,nodev"), image, m_mountPoint}))
        return;
    m_mounted = true;
}

BirthlessVolume::~BirthlessVolume()
{
    // The loop device of a "-o loop" mount is released with the mount.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}

bool BirthlessVolume::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    m_message = QStringLiteral("cannot mount a scratch ext4 volume without birth times here (%1: %2)")
                    .arg(program, process.error() == QProcess::FailedToStart
                                      ? QStringLiteral("not installed")
                                      : QString::fromLocal8Bit(process.readAll()).trimmed());
    return false;
}
