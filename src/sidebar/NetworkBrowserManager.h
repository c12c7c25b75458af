#pragma once

#include "sidebar/NetworkServer.h"
#include "sidebar/SidebarItem.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>

// Finds file servers on the local network (SMB, AFP, NFS) through the Avahi daemon on the
// system bus, resolves each to a host name and port, and hands them to the sidebar as rows of
// its Network section. A browser's signals are subscribed before it starts, and signals and
// answers are taken only from the daemon's current owner. Without a daemon the list stays
// empty and one diagnostic line says so. NetworkBrowserServersDidChange is posted once after a
// burst of finds, and again for every server resolved or removed later. Main thread only.
class NetworkBrowserManager : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    static NetworkBrowserManager &shared(); // over the system bus

    explicit NetworkBrowserManager(const QDBusConnection &bus, QObject *parent = nullptr);
    ~NetworkBrowserManager() override;

    static QStringList serviceTypes();
    static constexpr int resolveTimeoutMs = 10000;

    // (Re)starts the three searches; the lists are kept.
    void startBrowsing();
    QList<NetworkServer> resolvedServers() const { return m_resolvedServers; }
    QList<SidebarItemPtr> serverSidebarItems() const;

private slots:
    void itemNew(int interface, int protocol, const QString &name, const QString &type, const QString &domain,
                 uint flags);
    void itemRemove(int interface, int protocol, const QString &name, const QString &type, const QString &domain,
                    uint flags);
    void allForNow();
    void failure(const QString &error);

private:
    struct Service
    {
        int interface = 0;
        int protocol = 0;
        QString name;
        QString type;
        QString domain;
        bool operator==(const Service &) const = default;
    };
    struct Browser
    {
        QString type;
        QString path;
        bool isComplete = false; // the first burst has ended
        bool hasPendingChange = false;
    };

    void prepareBrowser(const QString &type, quint64 generation);
    void subscribe(const QString &path, bool on);
    bool isFromDaemon() const;
    Browser *browserOfSender();
    void noteChange(Browser *browser);
    void resolve(const Service &service);
    static void post();

    QDBusConnection m_bus;
    QString m_daemonOwner;
    quint64 m_generation = 0;
    QList<Browser> m_browsers;
    QList<Service> m_discoveredServices;
    QList<NetworkServer> m_resolvedServers;
};
