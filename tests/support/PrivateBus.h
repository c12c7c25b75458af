#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

// A private session bus for one test; its connections are closed and the daemon stopped with
// the object.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // False when dbus-daemon could not start (skip the test).
    bool ok() const { return !m_address.isEmpty(); }
    // A connection of its own under name (one bus peer per name).
    QDBusConnection connect(const QString &name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
