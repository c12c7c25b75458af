#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One mounted, user-visible volume.
struct MountedVolume
{
    QByteArray path;             // mount point, as bytes
    QString name;                // display name; empty when none is known
    std::optional<bool> isLocal; // false for network file systems (MountTable's rule); none when unknown
};

// The mounted volumes of the machine, from GIO's mount table. GIO's volume monitor may only be
// used on the main thread, while volume lists are built on workers too; the mount table it
// reads itself is safe on any thread.
class Volumes
{
public:
    // The user-visible mounted volumes in the system's order; none when the table cannot be
    // read. "/" and system mounts are not among them.
    static std::optional<QList<MountedVolume>> mountedVolumes();

    // The label of the volume that holds path; empty when it has none.
    static QString volumeName(const QByteArray &path);
    // The computer's name (host name); empty when unknown.
    static QString computerName();

    // The folder where removable volumes are mounted: /media/$USER, else /run/media/$USER.
    static QString volumesFolderPath();
};
