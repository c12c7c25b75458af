#include "platform/NotificationCenter.h"
#include "sidebar/NetworkBrowserManager.h"
#include "sidebar/SidebarNotification.h"
#include "support/PrivateBus.h"
#include "support/EventLoop.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Advertised
{
    QString name;
    QString type;
    QString host;
};

// A stand-in for the Avahi daemon: browsers are prepared, and on Start report what the test
// advertised for their type in one burst; resolution answers with the advertised host.
class FakeAvahi : public QDBusVirtualObject
{
public:
    explicit FakeAvahi(QDBusConnection connection)
        : m_connection(connection)
    {
        // A resolve reply carries the TXT records as a list of byte arrays; without this the
        // reply fails to marshal and every resolve waits out its timeout.
        qDBusRegisterMetaType<QList<QByteArray>>();
    }

    QList<Advertised> advertised;
    QStringList unresolvable;
    QHash<QString, QString> browserTypes; // path -> type

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        if (member == "ServiceBrowserPrepare") {
            const QString path = QStringLiteral("/Client1/ServiceBrowser%1").arg(browserTypes.size() + 1);
            browserTypes.insert(path, message.arguments().at(2).toString());
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
            return true;
        }
        if (member == "Start") {
            const QString type = browserTypes.value(message.path());
            for (const Advertised &service : advertised) {
                if (service.type == type)
                    emitItem("ItemNew", message.path(), service);
            }
            emitSignal(QDBusMessage::createSignal(message.path(), browserInterface, "AllForNow"));
            connection.send(message.createReply());
            return true;
        }
        if (member == "Free") {
            connection.send(message.createReply());
            return true;
        }
        if (member == "ResolveService") {
            const QString name = message.arguments().at(2).toString();
            const QString type = message.arguments().at(3).toString();
            for (const Advertised &service : advertised) {
                if (service.name != name || service.type != type || unresolvable.contains(name))
                    continue;
                QDBusMessage reply = message.createReply();
                reply << -1 << 0 << name << type << QStringLiteral("local") << service.host << 0
                      << QStringLiteral("192.0.2.1") << QVariant::fromValue(quint16(445))
                      << QVariant::fromValue(QList<QByteArray>()) << 0u;
                connection.send(reply);
                return true;
            }
            connection.send(message.createErrorReply("org.freedesktop.Avahi.TimeoutError", "Timeout reached"));
            return true;
        }
        return false;
    }

    void emitItem(const char *signal, const QString &path, const Advertised &service)
    {
        QDBusMessage message = QDBusMessage::createSignal(path, browserInterface, signal);
        message << -1 << 0 << service.name << service.type << QStringLiteral("local") << 0u;
        emitSignal(message);
    }
    void emitSignal(const QDBusMessage &message) { m_connection.send(message); }
    QString pathOf(const QString &type) const { return browserTypes.key(type); }

    static inline const QString browserInterface = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");

private:
    QDBusConnection m_connection;
};

class NetworkBrowserManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.ok())
            GTEST_SKIP() << "dbus-daemon is not available";
        NotificationCenter::shared().addObserver(SidebarNotification::networkBrowserServersDidChange, &context,
                                                 [this](const Notification &) { ++posts; });
    }
    void startDaemon()
    {
        daemonConnection = bus.connect("avahi");
        avahi = std::make_unique<FakeAvahi>(daemonConnection);
        ASSERT_TRUE(daemonConnection.registerVirtualObject("/", avahi.get(), QDBusConnection::SubPath));
        ASSERT_TRUE(daemonConnection.registerService("org.freedesktop.Avahi"));
    }
    QStringList serverNames() const
    {
        QStringList names;
        for (const NetworkServer &server : manager->resolvedServers())
            names.append(server.name + "@" + server.hostName);
        return names;
    }

    PrivateBus bus;
    QDBusConnection daemonConnection{QString()};
    std::unique_ptr<FakeAvahi> avahi;
    std::unique_ptr<NetworkBrowserManager> manager;
    QObject context;
    int posts = 0;
};

TEST_F(NetworkBrowserManagerTest, ABurstPostsOnceAndEveryResolvedServerOnceMore)
{
    startDaemon();
    avahi->advertised = {{"Files", "_smb._tcp", "nas.local"}, {"Backup", "_smb._tcp", "backup.local"},
                         {"Files", "_afpovertcp._tcp", "nas.local"}, {"Old", "_nfs._tcp", "old.local"}};
    avahi->unresolvable = {"Old"};
    manager = std::make_unique<NetworkBrowserManager>(bus.connect("client"));
    manager->startBrowsing();
    // Two smb finds in one burst, one afp, one nfs that never resolves: three bursts that found
    // something, and two servers (the afp "Files" on the same host is the same server).
    waitUntil([&] { return (manager->resolvedServers().size()) == (2); }, 10000);
    ASSERT_EQ(manager->resolvedServers().size(), 2);
    waitUntil([&] { return (posts) == (5); }, 10000);
    ASSERT_EQ(posts, 5);
    EXPECT_EQ(serverNames(), (QStringList{"Files@nas.local", "Backup@backup.local"}));
    const QList<SidebarItemPtr> items = manager->serverSidebarItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->type, SidebarItemType::networkServer);
    EXPECT_EQ(items[0]->url, QUrl("smb://nas.local/"));
}

TEST_F(NetworkBrowserManagerTest, OneNameOnTwoHostsAndRemovalByName)
{
    startDaemon();
    avahi->advertised = {{"Share", "_smb._tcp", "one.local"}, {"Share", "_smb._tcp", "one.local"}};
    manager = std::make_unique<NetworkBrowserManager>(bus.connect("client"));
    manager->startBrowsing();
    waitUntil([&] { return (manager->resolvedServers().size()) == (1); }, 10000);
    ASSERT_EQ(manager->resolvedServers().size(), 1);
    // The same name advertised by another host is another server.
    avahi->advertised = {{"Share", "_afpovertcp._tcp", "two.local"}};
    avahi->emitItem("ItemNew", avahi->pathOf("_afpovertcp._tcp"), avahi->advertised.first());
    waitUntil([&] { return (manager->resolvedServers().size()) == (2); }, 10000);
    ASSERT_EQ(manager->resolvedServers().size(), 2);
    const int before = posts;
    avahi->emitItem("ItemRemove", avahi->pathOf("_smb._tcp"), {"Share", "_smb._tcp", "one.local"});
    waitUntil([&] { return (manager->resolvedServers().size()) == (0); }, 10000);
    ASSERT_EQ(manager->resolvedServers().size(), 0);
    waitUntil([&] { return (posts) == (before + 1); }, 10000);
    ASSERT_EQ(posts, before + 1);
}

TEST_F(NetworkBrowserManagerTest, SignalsFromAnotherPeerAreIgnored)
{
    startDaemon();
    manager = std::make_unique<NetworkBrowserManager>(bus.connect("client"));
    manager->startBrowsing();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!avahi->pathOf("_smb._tcp").isEmpty()); }, 10000));
    QTest::qWait(200);
    QDBusConnection intruder = bus.connect("intruder");
    avahi->advertised = {{"Trap", "_smb._tcp", "trap.local"}};
    QDBusMessage message = QDBusMessage::createSignal(avahi->pathOf("_smb._tcp"), FakeAvahi::browserInterface, "ItemNew");
    message << -1 << 0 << QString("Trap") << QString("_smb._tcp") << QString("local") << 0u;
    intruder.send(message);
    QTest::qWait(500);
    EXPECT_TRUE(manager->resolvedServers().isEmpty());
    EXPECT_EQ(posts, 0);
}

TEST_F(NetworkBrowserManagerTest, NoDaemonMeansAnEmptyList)
{
    manager = std::make_unique<NetworkBrowserManager>(bus.connect("client"));
    testing::internal::CaptureStdout();
    manager->startBrowsing();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("NetServiceBrowser error"), std::string::npos);
    EXPECT_TRUE(manager->serverSidebarItems().isEmpty());
}

} // namespace
