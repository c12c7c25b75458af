#include "model/DesktopAnimationSetting.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

QVariant unwrap(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopAnimationSetting::DesktopAnimationSetting(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    read << interfaceNamespace << animationsKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopAnimationSetting::onReadFinished);
}

DesktopAnimationSetting &DesktopAnimationSetting::shared()
{
    static auto *setting = new DesktopAnimationSetting(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *setting;
}

void DesktopAnimationSetting::onReadFinished(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (reply.isError())
        return;
    m_portalOwner = reply.reply().service();
    take(reply.argumentAt(0));
}

void DesktopAnimationSetting::onSettingChanged(const QDBusMessage &message)
{
    if (m_portalOwner.isEmpty() || message.service() != m_portalOwner)
        return;
    const QVariantList args = message.arguments();
    if (args.size() == 3 && args[0].toString() == interfaceNamespace && args[1].toString() == animationsKey)
        take(args[2]);
}

void DesktopAnimationSetting::take(const QVariant &value)
{
    const QVariant plain = unwrap(value);
    if (plain.typeId() != QMetaType::Bool)
        return;
    m_animationsEnabled = plain.toBool();
    emit changed();
}
