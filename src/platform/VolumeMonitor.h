#pragma once

#include "platform/VolumeInfo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// The mounted volumes as the desktop's volume monitor (GIO) sees them, watched on the main
// thread from startWatching() on: volumesDidChange is emitted when watching finds volumes and
// whenever a volume is mounted or unmounted. "/" and mounts that another mount shadows are left
// out. Starting the desktop's monitor asks every volume service on the session bus for its
// volumes and waits for their answers (tens of milliseconds with GVfs), so the application
// starts watching once its first window is on screen. Ejecting, unmounting and mounting a server are
// asynchronous; their completions come back on the main thread and are dropped when their
// context object has died. Main thread only.
class VolumeMonitor : public QObject
{
    Q_OBJECT
public:
    static VolumeMonitor &shared();
    ~VolumeMonitor() override;

    // Reads the volumes and follows their changes from now on; does nothing when already watching.
    void startWatching();
    // The volumes as of the last change, in the monitor's order; none before watching starts.
    QList<VolumeInfo> mountedVolumes() const { return m_volumes; }
    // The cached ejectable flag of the volume whose root is rootPath; none for an unknown root.
    std::optional<bool> isEjectable(const QByteArray &rootPath) const;

    // Ejects the volume at rootPath when it can be ejected, else unmounts it. errorText is empty on
    // success.
    using Completion = std::function<void(bool succeeded, const QString &errorText)>;
    void ejectOrUnmount(const QByteArray &rootPath, QObject *context, Completion completion);

    // What the server asks before it lets us in. The password goes to GIO only.
    struct Credentials
    {
        QString userName;
        QString domain;
        QString password;
        bool anonymous = false;
    };
    struct PasswordRequest
    {
        QString message;
        QString defaultUser;
        QString defaultDomain;
        bool needsUserName = false;
        bool needsDomain = false;
        bool anonymousAllowed = false;
    };
    // Answers a request later: none cancels.
    using PasswordQuestion =
        std::function<void(const PasswordRequest &request, std::function<void(std::optional<Credentials>)> reply)>;
    // Mounts the volume that holds url (a server); mountedPath is the local folder of the mount
    // when it has one.
    using MountCompletion = std::function<void(bool succeeded, const QByteArray &mountedPath, const QString &errorText)>;
    void mountEnclosingVolume(const QUrl &url, QObject *context, PasswordQuestion askPassword,
                              MountCompletion completion);

    // Re-reads the volumes (the monitor calls it on every change).
    void refresh();

signals:
    void volumesDidChange();

private:
    VolumeMonitor();
    static void handleMountChange(void *monitor, void *mount, void *self);

    void *m_monitor = nullptr; // GVolumeMonitor
    QList<unsigned long> m_handlers;
    QList<VolumeInfo> m_volumes;
    QHash<QByteArray, bool> m_ejectable;
};
