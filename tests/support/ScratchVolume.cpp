#include "support/ScratchVolume.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ScratchVolume::ScratchVolume(qint64 sizeBytes, const char *type)
{
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
    if (::mount(type, QFile::encodeName(m_dir.path()).constData(), type, MS_NOSUID | MS_NODEV,
                options.constData()) == 0) {
        m_mounted = true;
        return;
    }
    m_message = QStringLiteral("cannot mount a scratch %1 here (%2); this test needs another volume")
                    .arg(QString::fromLatin1(type), QString::fromLocal8Bit(std::strerror(errno)));
}

ScratchVolume::~ScratchVolume()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool ScratchVolume::makeReadOnly()
{
    return m_mounted
           && ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}
