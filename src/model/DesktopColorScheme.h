#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusMessage;

// The desktop's colour-scheme preference as xdg-desktop-portal publishes it
// (org.freedesktop.appearance color-scheme). Asks once when created and follows the portal's
// change signal; answers are taken only from the portal service itself.
class DesktopColorScheme : public QObject
{
    Q_OBJECT
public:
    enum class Preference { noPreference, dark, light };

    explicit DesktopColorScheme(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Nothing until the portal answered (and for good when it never does).
    std::optional<Preference> preference() const { return m_preference; }

signals:
    // The preference arrived or changed.
    void changed();

private slots:
    void onSettingChanged(const QDBusMessage &message);

private:
    void onReadFinished(QDBusPendingCallWatcher *watcher);
    void take(const QVariant &value);

    QDBusConnection m_bus;
    QString m_portalOwner; // unique bus name of the portal that answered
    std::optional<Preference> m_preference;
};
