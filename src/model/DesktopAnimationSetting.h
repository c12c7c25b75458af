#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusMessage;

// Whether the desktop wants interface animations, as xdg-desktop-portal publishes it
// (org.gnome.desktop.interface enable-animations); turned off, it is the reduce-motion
// preference. Asks once when created and follows the portal's change signal, taking answers only
// from the portal that answered. Without an answer animations stay on.
class DesktopAnimationSetting : public QObject
{
    Q_OBJECT
public:
    explicit DesktopAnimationSetting(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                     QObject *parent = nullptr);

    // The process's setting on the session bus, created on first use.
    static DesktopAnimationSetting &shared();

    bool reduceMotion() const { return !m_animationsEnabled; }

signals:
    void changed();

private slots:
    void onSettingChanged(const QDBusMessage &message);

private:
    void onReadFinished(QDBusPendingCallWatcher *watcher);
    void take(const QVariant &value);

    QDBusConnection m_bus;
    QString m_portalOwner;
    bool m_animationsEnabled = true;
};
