#include "model/DesktopAnimationSetting.h"
#include "support/EventLoop.h"
#include "support/PrivateBus.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// xdg-desktop-portal's settings interface, answering only the animations key.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    bool animations = false;

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        if (nameSpace != "org.gnome.desktop.interface" || key != "enable-animations")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
    }

signals:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};

TEST(DesktopAnimationSettingTest, FollowsThePortalAndDefaultsToAnimations)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    {
        DesktopAnimationSetting absent(bus.connect("lonely-client"));
        drainEvents();
        EXPECT_FALSE(absent.reduceMotion()) << "without a portal animations stay on";
    }
    QDBusConnection server = bus.connect("portal-server");
    FakePortal portal;
    ASSERT_TRUE(server.registerObject("/org/freedesktop/portal/desktop", &portal,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(server.registerService("org.freedesktop.portal.Desktop"));

    DesktopAnimationSetting setting(bus.connect("portal-client"));
    QSignalSpy changed(&setting, &DesktopAnimationSetting::changed);
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_TRUE(setting.reduceMotion());

    emit portal.SettingChanged("org.gnome.desktop.interface", "enable-animations", QDBusVariant(true));
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_FALSE(setting.reduceMotion());
}

} // namespace

#include "DesktopAnimationSettingTest.moc"
