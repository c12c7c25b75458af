#pragma once

#include <QByteArray>

// The system's own folders, where the folder commands offer no Terminal: /bin, /sbin, /lib*,
// /usr, /etc, /var, /boot, /proc, /sys, /dev, /run and everything below them, except the places
// that belong to the machine's users (/usr/local, /opt, /home, /media, /mnt, /run/media, /srv).
// Paths are compared by whole components.
class ProtectedLocations
{
public:
    static bool isProtectedSystemLocation(const QByteArray &path);
};
