#pragma once

#include "platform/VolumeInfo.h"
#include "sidebar/SidebarItem.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// What the sidebar asks of the system beyond its stores: volumes and their ejection, the
// network servers, the questions and alerts it shows, sounds and permanent deletion. The
// system's answers are SystemSidebarServices; tests put in their own.
class SidebarServices
{
public:
    virtual ~SidebarServices() = default;

    virtual QList<VolumeInfo> mountedVolumes() = 0;
    // handler runs on every mount and unmount while context lives.
    virtual void observeVolumes(QObject *context, std::function<void()> handler) = 0;
    // The volume's ejectable flag as the volume monitor last saw it; none when unknown.
    virtual std::optional<bool> isEjectable(const QUrl &volume) = 0;
    // Ejects when ejectable, else unmounts; completion(false) on failure, on the main thread.
    virtual void ejectOrUnmount(const QUrl &volume, QObject *context, std::function<void(bool)> completion) = 0;

    virtual void startBrowsingServers() = 0;
    virtual QList<SidebarItemPtr> serverItems() = 0;
    // Connects to (mounts) a server, asking for a password when it wants one; onMounted gets the
    // local folder of the mount when it has one.
    virtual void connectToServer(const QUrl &server, QWidget *parent, std::function<void(const QUrl &)> onMounted) = 0;

    // Questions and alerts.
    virtual bool confirmEmptyTrash(QWidget *parent) = 0;
    virtual void showDisconnectFailed(QWidget *parent, const QString &volumeName) = 0;

    virtual void playPoof() = 0;
    virtual void beep() = 0;
    virtual void deleteItemsPermanently(const QList<QUrl> &urls, std::function<void(bool)> completion) = 0;
};

// The system's answers: the shared volume monitor, the shared network browser, message boxes,
// the sound theme and the shared file operation manager.
class SystemSidebarServices : public SidebarServices
{
public:
    static SystemSidebarServices &shared();

    QList<VolumeInfo> mountedVolumes() override;
    void observeVolumes(QObject *context, std::function<void()> handler) override;
    std::optional<bool> isEjectable(const QUrl &volume) override;
    void ejectOrUnmount(const QUrl &volume, QObject *context, std::function<void(bool)> completion) override;
    void startBrowsingServers() override;
    QList<SidebarItemPtr> serverItems() override;
    void connectToServer(const QUrl &server, QWidget *parent, std::function<void(const QUrl &)> onMounted) override;
    bool confirmEmptyTrash(QWidget *parent) override;
    void showDisconnectFailed(QWidget *parent, const QString &volumeName) override;
    void playPoof() override;
    void beep() override;
    void deleteItemsPermanently(const QList<QUrl> &urls, std::function<void(bool)> completion) override;
};
