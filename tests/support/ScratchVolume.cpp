#include "support/ScratchVolume.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ScratchVolume::ScratchVolume(const QString &name)
    : m_root(TestEnvironment::root() + QLatin1Char('/') + name)
{
    QDir().mkpath(m_root);
    const QByteArray target = QFile::encodeName(m_root);
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=16m,mode=0755") == 0) {
        m_mounted = true;
        return;
    }
    m_skipReason = QStringLiteral("cannot mount a tmpfs as a second volume (%1); run as root")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

ScratchVolume::~ScratchVolume()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
}
