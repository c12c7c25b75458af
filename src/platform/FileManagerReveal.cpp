#include "platform/FileManagerReveal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>

namespace {
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
} // namespace

FileManagerReveal::Outcome FileManagerReveal::showItems(const QList<QUrl> &urls, const QDBusConnection &connection)
{
    return call(QStringLiteral("ShowItems"), urls, connection);
}

FileManagerReveal::Outcome FileManagerReveal::showFolders(const QList<QUrl> &folders, const QDBusConnection &connection)
{
    return call(QStringLiteral("ShowFolders"), folders, connection);
}

FileManagerReveal::Outcome FileManagerReveal::call(const QString &method, const QList<QUrl> &urls,
                                                   const QDBusConnection &connection)
{
    QDBusConnection bus = connection;
    if (!bus.isConnected() || !bus.interface())
        return Outcome::noService;
    const auto owner = bus.interface()->serviceOwner(kService);
    if (!owner.isValid() || owner.value().isEmpty())
        return Outcome::noService;
    if (owner.value() == bus.baseService())
        return Outcome::serviceIsOurs;
    QStringList uris;
    for (const QUrl &url : urls)
        uris.append(url.toString(QUrl::FullyEncoded));
    QDBusMessage message = QDBusMessage::createMethodCall(owner.value(), kPath, kService, method);
    message << uris << QString();
    // Sent to the owner found above, so no other peer can take the call on the way.
    return bus.send(message) ? Outcome::sent : Outcome::noService;
}
