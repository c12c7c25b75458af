#include "app/FileManagerService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QUrl>

FileManagerService::FileManagerService(Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
{
}

FileManagerService::~FileManagerService()
{
    if (!m_registered)
        return;
    m_bus.unregisterService(QString::fromLatin1(serviceName));
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
}

bool FileManagerService::registerOnBus(const QDBusConnection &connection)
{
    QDBusConnection bus = connection;
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QString::fromLatin1(serviceName);
    if (bus.interface()->isServiceRegistered(name).value())
        return false;
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAllSlots))
        return false;
    const auto reply = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return false;
    }
    m_bus = bus;
    m_registered = true;
    return true;
}

void FileManagerService::ShowFolders(const QStringList &uris, const QString &startupId)
{
    show(m_handlers.showFolders, uris, startupId);
}

void FileManagerService::ShowItems(const QStringList &uris, const QString &startupId)
{
    show(m_handlers.showItems, uris, startupId);
}

void FileManagerService::ShowItemProperties(const QStringList &uris, const QString &startupId)
{
    show(m_handlers.showProperties, uris, startupId);
}

void FileManagerService::show(const Show &how, const QStringList &uris, const QString &startupId)
{
    if (!startupId.isEmpty()) {
        // Lets the window raise itself with the caller's activation token.
        qputenv("XDG_ACTIVATION_TOKEN", startupId.toUtf8());
        qputenv("DESKTOP_STARTUP_ID", startupId.toUtf8());
    }
    QList<QUrl> files;
    for (const QString &uri : uris) {
        const QUrl url(uri, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            files.append(url);
    }
    const bool shown = !files.isEmpty() && how && how(files);
    if (!shown && calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("nothing to show"));
}
