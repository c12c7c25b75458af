#pragma once

#include "platform/OperationNotificationTransport.h"

#include <QDBusConnection>
#include <QHash>
#include <QSet>

class QDBusMessage;
class QDBusServiceWatcher;

// Notifications through the desktop's notification server (org.freedesktop.Notifications on
// the session bus). All calls are asynchronous.
//
// The server cannot list its notifications and forgets them when it restarts, so permission is
// simply "the server answers", stale notifications of earlier runs cannot be found (the
// application withdraws its own when it quits), and the server's ids are mapped to request
// identifiers here. Clicks and closings count only from the service's current owner and for
// ids this object issued; a new owner reuses ids, so ours are forgotten when the owner changes.
class SystemOperationNotificationTransport final : public OperationNotificationTransport
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interface = QStringLiteral("org.freedesktop.Notifications");

    explicit SystemOperationNotificationTransport(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                                  QObject *parent = nullptr);

    void setNotificationCategories(const QList<NotificationCategory> &categories) override;
    void getNotificationSettings(std::function<void(NotificationSettings)> completion) override;
    void requestAuthorization(std::function<void(bool granted, std::optional<QString> error)> completion) override;
    void add(const NotificationRequest &request, std::function<void(std::optional<QString> error)> completion) override;
    void removeStaleNotifications(const QString &sessionID) override;
    void removeNotifications(const QStringList &identifiers) override;

    // The identifiers of the notifications this object showed and the server still holds.
    QStringList shownIdentifiers() const { return m_serverIDs.keys(); }

private slots:
    void onActionInvoked(const QDBusMessage &message);
    void onNotificationClosed(const QDBusMessage &message);
    void onOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    struct Shown
    {
        QString identifier;
        QVariantMap userInfo;
    };
    struct Capabilities
    {
        bool actions = false;
        bool bodyMarkup = false;
    };
    using CapabilitiesCompletion = std::function<void(std::optional<Capabilities>, std::optional<QString> error)>;

    // Asks the server what it supports; the answer is also the proof that a server runs.
    void queryCapabilities(CapabilitiesCompletion completion);
    void notify(const NotificationRequest &request, const Capabilities &capabilities,
                std::function<void(std::optional<QString> error)> completion);
    void takeOwner(const QString &owner);
    void forget(uint serverID);
    bool isFromOwner(const QDBusMessage &message) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher;
    QString m_owner; // unique bus name of the server our ids belong to
    QHash<QString, QList<NotificationAction>> m_categoryActions;
    QHash<QString, uint> m_serverIDs; // request identifier -> server id
    QHash<uint, Shown> m_shown;       // server id -> what it was
};
