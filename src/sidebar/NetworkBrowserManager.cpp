#include "sidebar/NetworkBrowserManager.h"

#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/SymbolIcon.h"
#include "sidebar/SidebarNotification.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString avahiService = QStringLiteral("org.freedesktop.Avahi");
const QString serverInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString server2Interface = QStringLiteral("org.freedesktop.Avahi.Server2");
const QString browserInterface = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
const QString domain = QStringLiteral("local");
constexpr int anyInterface = -1;
constexpr int anyProtocol = -1;

} // namespace

NetworkBrowserManager &NetworkBrowserManager::shared()
{
    static NetworkBrowserManager *manager = new NetworkBrowserManager(QDBusConnection::systemBus());
    return *manager; // kept for the life of the process
}

NetworkBrowserManager::NetworkBrowserManager(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

NetworkBrowserManager::~NetworkBrowserManager()
{
    for (const Browser &browser : std::as_const(m_browsers))
        subscribe(browser.path, false);
}

QStringList NetworkBrowserManager::serviceTypes()
{
    return {QStringLiteral("_smb._tcp"), QStringLiteral("_afpovertcp._tcp"), QStringLiteral("_nfs._tcp")};
}

void NetworkBrowserManager::post()
{
    NotificationCenter::shared().post(SidebarNotification::networkBrowserServersDidChange);
}

void NetworkBrowserManager::startBrowsing()
{
    ++m_generation;
    for (const Browser &browser : std::as_const(m_browsers)) {
        subscribe(browser.path, false);
        m_bus.asyncCall(QDBusMessage::createMethodCall(avahiService, browser.path, browserInterface, QStringLiteral("Free")));
    }
    m_browsers.clear();
    QDBusConnectionInterface *bus = m_bus.isConnected() ? m_bus.interface() : nullptr;
    const QDBusReply<QString> owner = bus ? bus->serviceOwner(avahiService) : QDBusReply<QString>();
    if (!owner.isValid() || owner.value().isEmpty()) {
        m_daemonOwner.clear();
        Log::plain(QStringLiteral("NetServiceBrowser error: no Avahi daemon on the bus"));
        return;
    }
    m_daemonOwner = owner.value();
    for (const QString &type : serviceTypes())
        prepareBrowser(type, m_generation);
}

void NetworkBrowserManager::prepareBrowser(const QString &type, quint64 generation)
{
    QDBusMessage prepare = QDBusMessage::createMethodCall(avahiService, QStringLiteral("/"), server2Interface,
                                                          QStringLiteral("ServiceBrowserPrepare"));
    prepare << anyInterface << anyProtocol << type << domain << 0u;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(prepare), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, type, generation](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (generation != m_generation)
            return; // a later start replaced this search
        if (reply.isError() || reply.reply().service() != m_daemonOwner) {
            Log::warning(QString(), QStringLiteral("NetServiceBrowser error: ") + reply.error().name());
            return;
        }
        Browser browser;
        browser.type = type;
        browser.path = reply.value().path();
        // Subscribed before it starts, so no find can come before we listen.
        subscribe(browser.path, true);
        m_browsers.append(browser);
        m_bus.asyncCall(QDBusMessage::createMethodCall(avahiService, browser.path, browserInterface, QStringLiteral("Start")));
    });
}

void NetworkBrowserManager::subscribe(const QString &path, bool on)
{
    const auto apply = [&](const char *name, const char *slot) {
        if (on)
            m_bus.connect(avahiService, path, browserInterface, QString::fromLatin1(name), this, slot);
        else
            m_bus.disconnect(avahiService, path, browserInterface, QString::fromLatin1(name), this, slot);
    };
    apply("ItemNew", SLOT(itemNew(int, int, QString, QString, QString, uint)));
    apply("ItemRemove", SLOT(itemRemove(int, int, QString, QString, QString, uint)));
    apply("AllForNow", SLOT(allForNow()));
    apply("Failure", SLOT(failure(QString)));
}

bool NetworkBrowserManager::isFromDaemon() const
{
    return calledFromDBus() && !m_daemonOwner.isEmpty() && message().service() == m_daemonOwner;
}

NetworkBrowserManager::Browser *NetworkBrowserManager::browserOfSender()
{
    if (!isFromDaemon())
        return nullptr;
    const QString path = message().path();
    for (Browser &browser : m_browsers) {
        if (browser.path == path)
            return &browser;
    }
    return nullptr;
}

void NetworkBrowserManager::noteChange(Browser *browser)
{
    if (browser->isComplete)
        post();
    else
        browser->hasPendingChange = true;
}

void NetworkBrowserManager::itemNew(int interface, int protocol, const QString &name, const QString &type,
                                   const QString &domainName, uint)
{
    Browser *browser = browserOfSender();
    if (!browser)
        return;
    const Service service{interface, protocol, name, type, domainName};
    m_discoveredServices.append(service);
    resolve(service);
    noteChange(browser);
}

void NetworkBrowserManager::itemRemove(int interface, int protocol, const QString &name, const QString &type,
                                      const QString &domainName, uint)
{
    Browser *browser = browserOfSender();
    if (!browser)
        return;
    const Service service{interface, protocol, name, type, domainName};
    m_discoveredServices.removeAll(service);
    m_resolvedServers.removeIf([&name](const NetworkServer &server) { return server.name == name; });
    noteChange(browser);
}

void NetworkBrowserManager::allForNow()
{
    Browser *browser = browserOfSender();
    if (!browser)
        return;
    browser->isComplete = true;
    if (browser->hasPendingChange) {
        browser->hasPendingChange = false;
        post();
    }
}

void NetworkBrowserManager::failure(const QString &error)
{
    if (browserOfSender())
        Log::plain(QStringLiteral("NetServiceBrowser error: ") + error);
}

void NetworkBrowserManager::resolve(const Service &service)
{
    QDBusMessage call = QDBusMessage::createMethodCall(avahiService, QStringLiteral("/"), serverInterface,
                                                       QStringLiteral("ResolveService"));
    call << service.interface << service.protocol << service.name << service.type << service.domain << anyProtocol
         << 0u;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, resolveTimeoutMs), this);
    const QString owner = m_daemonOwner;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, service, owner](QDBusPendingCallWatcher *pending) {
        pending->deleteLater();
        const QDBusMessage reply = pending->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.service() != owner) {
            // The advertised name comes from the network: the line names the type only.
            Log::warning(QString(), QStringLiteral("Failed to resolve service: ") + service.type + QStringLiteral(", error: ")
                       + (reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QStringLiteral("unexpected sender")));
            return;
        }
        const QList<QVariant> arguments = reply.arguments();
        if (arguments.size() < 9)
            return;
        const QString host = arguments[5].toString();
        if (host.isEmpty())
            return;
        const NetworkServer server{service.name, host, service.type, int(arguments[8].toUInt())};
        const bool known = std::any_of(m_resolvedServers.begin(), m_resolvedServers.end(), [&server](const NetworkServer &s) {
            return s.hostName == server.hostName && s.name == server.name;
        });
        if (known)
            return;
        m_resolvedServers.append(server);
        post();
    });
}

QList<SidebarItemPtr> NetworkBrowserManager::serverSidebarItems() const
{
    QList<SidebarItemPtr> items;
    for (const NetworkServer &server : m_resolvedServers) {
        items.append(SidebarItem::make(server.name.isEmpty() ? server.hostName : server.name, server.url().value_or(QUrl()),
                                       SidebarItemType::networkServer,
                                       SymbolIcon::named(QStringLiteral("desktopcomputer"))));
    }
    return items;
}
