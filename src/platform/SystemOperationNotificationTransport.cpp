#include "platform/SystemOperationNotificationTransport.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

// What the desktop finds our launcher and icon by.
// The installed desktop entry, without ".desktop": servers take the program's name and icon,
// and the user's settings for it, from there.
const QString desktopEntry = QStringLiteral("com.vellumarch.Vellumarch");
// The entry's icon, for servers that show the icon given with the notification.
const QString applicationIcon = QStringLiteral("system-file-manager");
const QString applicationName = QStringLiteral("Vellumarch");

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(SystemOperationNotificationTransport::service,
                                          SystemOperationNotificationTransport::path,
                                          SystemOperationNotificationTransport::interface, method);
}

} // namespace

SystemOperationNotificationTransport::SystemOperationNotificationTransport(const QDBusConnection &bus, QObject *parent)
    : OperationNotificationTransport(parent),
      m_bus(bus),
      m_watcher(new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &SystemOperationNotificationTransport::onOwnerChanged);
    if (!m_bus.isConnected())
        return;
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(QDBusMessage)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(QDBusMessage)));
}

void SystemOperationNotificationTransport::setNotificationCategories(const QList<NotificationCategory> &categories)
{
    m_categoryActions.clear();
    for (const NotificationCategory &category : categories)
        m_categoryActions.insert(category.identifier, category.actions);
}

void SystemOperationNotificationTransport::queryCapabilities(CapabilitiesCompletion completion)
{
    if (!m_bus.isConnected()) {
        MainQueue::async(this, [completion] { completion(std::nullopt, QStringLiteral("no session bus")); });
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, completion](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QStringList> reply = *finished;
        if (reply.isError()) {
            Log::write(QStringLiteral("Notifications"), QStringLiteral("notification server unavailable"),
                       {{QStringLiteral("error"), reply.error().name()}});
            completion(std::nullopt, reply.error().message());
            return;
        }
        takeOwner(reply.reply().service());
        const QStringList list = reply.value();
        completion(Capabilities{list.contains(QStringLiteral("actions")), list.contains(QStringLiteral("body-markup"))},
                   std::nullopt);
    });
}

void SystemOperationNotificationTransport::getNotificationSettings(std::function<void(NotificationSettings)> completion)
{
    queryCapabilities([completion](std::optional<Capabilities> capabilities, std::optional<QString>) {
        if (capabilities)
            completion({NotificationAuthorizationStatus::authorized, true});
        else
            completion({NotificationAuthorizationStatus::unavailable, false});
    });
}

void SystemOperationNotificationTransport::requestAuthorization(
    std::function<void(bool granted, std::optional<QString> error)> completion)
{
    queryCapabilities([completion](std::optional<Capabilities> capabilities, std::optional<QString> error) {
        completion(capabilities.has_value(), error);
    });
}

void SystemOperationNotificationTransport::add(const NotificationRequest &request,
                                               std::function<void(std::optional<QString> error)> completion)
{
    QPointer<SystemOperationNotificationTransport> self(this);
    queryCapabilities([self, request, completion](std::optional<Capabilities> capabilities, std::optional<QString> error) {
        if (!self)
            return;
        if (!capabilities) {
            completion(error);
            return;
        }
        self->notify(request, *capabilities, completion);
    });
}

void SystemOperationNotificationTransport::notify(const NotificationRequest &request, const Capabilities &capabilities,
                                                  std::function<void(std::optional<QString> error)> completion)
{
    QStringList actions;
    if (capabilities.actions) {
        actions << defaultActionIdentifier << request.title;
        for (const NotificationAction &action : m_categoryActions.value(request.categoryIdentifier))
            actions << action.identifier << action.title;
    }
    // File names are text: a server that reads markup must not see tags in them.
    const QString body = capabilities.bodyMarkup ? request.body.toHtmlEscaped() : request.body;
    const QVariantMap hints = {
        {QStringLiteral("desktop-entry"), desktopEntry},
        {QStringLiteral("category"), request.categoryIdentifier},
    };
    const uint replaces = m_serverIDs.value(request.identifier, 0);
    QDBusMessage message = call(QStringLiteral("Notify"));
    message << applicationName << replaces << applicationIcon << request.title << body << actions << hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request, completion](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            completion(reply.error().message());
            return;
        }
        // An answer from a server that has since gone (or a stranger) gives no usable id.
        if (reply.reply().service() == m_owner) {
            if (const auto old = m_serverIDs.constFind(request.identifier); old != m_serverIDs.constEnd())
                m_shown.remove(old.value());
            m_serverIDs.insert(request.identifier, reply.value());
            m_shown.insert(reply.value(), {request.identifier, request.userInfo});
        }
        completion(std::nullopt);
    });
}

void SystemOperationNotificationTransport::removeStaleNotifications(const QString &)
{
    // The server keeps no notifications of an earlier run that we could still answer or find.
}

void SystemOperationNotificationTransport::removeNotifications(const QStringList &identifiers)
{
    for (const QString &identifier : identifiers) {
        const auto found = m_serverIDs.constFind(identifier);
        if (found == m_serverIDs.constEnd())
            continue;
        const uint serverID = found.value();
        forget(serverID);
        QDBusMessage message = call(QStringLiteral("CloseNotification"));
        message << serverID;
        m_bus.send(message);
    }
}

void SystemOperationNotificationTransport::onActionInvoked(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (!isFromOwner(message) || args.size() != 2)
        return;
    const uint serverID = args[0].toUInt();
    const auto shown = m_shown.constFind(serverID);
    if (shown == m_shown.constEnd())
        return;
    emit responseReceived(shown->userInfo, args[1].toString());
}

void SystemOperationNotificationTransport::onNotificationClosed(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (!isFromOwner(message) || args.isEmpty())
        return;
    forget(args[0].toUInt());
}

void SystemOperationNotificationTransport::onOwnerChanged(const QString &, const QString &, const QString &newOwner)
{
    takeOwner(newOwner);
}

void SystemOperationNotificationTransport::takeOwner(const QString &owner)
{
    if (owner == m_owner)
        return;
    // A new server numbers its notifications afresh: our ids mean nothing to it.
    m_owner = owner;
    m_serverIDs.clear();
    m_shown.clear();
}

void SystemOperationNotificationTransport::forget(uint serverID)
{
    const auto shown = m_shown.constFind(serverID);
    if (shown == m_shown.constEnd())
        return;
    m_serverIDs.remove(shown->identifier);
    m_shown.erase(shown);
}

bool SystemOperationNotificationTransport::isFromOwner(const QDBusMessage &message) const
{
    return !m_owner.isEmpty() && message.service() == m_owner;
}
