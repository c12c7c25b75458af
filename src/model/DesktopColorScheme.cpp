#include "model/DesktopColorScheme.h"

#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Read answers a variant inside a variant; newer portals may answer the value itself.
QVariant unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Giving the service name makes QtDBus accept the signal only from that service's owner.
    m_bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    read << appearanceNamespace << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopColorScheme::onReadFinished);
}

void DesktopColorScheme::onReadFinished(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (reply.isError()) {
        Log::write(QStringLiteral("Appearance"), QStringLiteral("desktop colour scheme unavailable"),
                   {{QStringLiteral("error"), reply.error().name()}});
        return;
    }
    m_portalOwner = reply.reply().service();
    take(reply.argumentAt(0));
}

void DesktopColorScheme::onSettingChanged(const QDBusMessage &message)
{
    // Only the portal that answered our question may change the answer.
    if (m_portalOwner.isEmpty() || message.service() != m_portalOwner)
        return;
    const QVariantList args = message.arguments();
    if (args.size() == 3 && args[0].toString() == appearanceNamespace && args[1].toString() == colorSchemeKey)
        take(args[2]);
}

void DesktopColorScheme::take(const QVariant &value)
{
    bool ok = false;
    const uint number = unwrap(value).toUInt(&ok);
    if (!ok)
        return;
    switch (number) {
    case 1:
        m_preference = Preference::dark;
        break;
    case 2:
        m_preference = Preference::light;
        break;
    default:
        m_preference = Preference::noPreference;
        break;
    }
    emit changed();
}
