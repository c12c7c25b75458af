// GIO before any Qt header: GLib's "signals" member names clash with Qt's keyword macros.
#include <gio/gunixmounts.h>

#include "platform/Volumes.h"

#include "platform/MountTable.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

std::optional<QList<MountedVolume>> Volumes::mountedVolumes()
{
    GList *mounts = g_unix_mounts_get(nullptr);
    if (!mounts)
        return std::nullopt;
    QList<MountedVolume> volumes;
    for (GList *node = mounts; node; node = node->next) {
        auto *entry = static_cast<GUnixMountEntry *>(node->data);
        if (g_unix_mount_guess_should_display(entry)) {
            MountedVolume volume;
            volume.path = QByteArray(g_unix_mount_get_mount_path(entry));
            gchar *name = g_unix_mount_guess_name(entry);
            volume.name = QString::fromUtf8(name);
            g_free(name);
            volume.isLocal = !MountTable::isNetworkFileSystemType(QString::fromUtf8(g_unix_mount_get_fs_type(entry)));
            volumes.append(volume);
        }
        g_unix_mount_free(entry);
    }
    g_list_free(mounts);
    return volumes;
}

QString Volumes::volumeName(const QByteArray &path)
{
    return QStorageInfo(QString::fromUtf8(path)).name();
}

QString Volumes::computerName()
{
    return QSysInfo::machineHostName();
}

QString Volumes::volumesFolderPath()
{
    const passwd *user = ::getpwuid(::getuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : qEnvironmentVariable("USER");
    const QString media = QStringLiteral("/media/") + name;
    const QString runMedia = QStringLiteral("/run/media/") + name;
    if (!QFileInfo(media).isDir() && QFileInfo(runMedia).isDir())
        return runMedia;
    return media;
}
