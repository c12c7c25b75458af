#include "model/Settings.h"
#include "platform/SystemOperationNotificationTransport.h"
#include "platform/UserDefaults.h"
#include "progress/OperationNotificationCoordinator.h"
#include "progress/OperationNotificationHost.h"
#include "support/EventLoop.h"
#include "support/PrivateBus.h"
#include "support/TempTree.h"
#include "TrackerFixture.h"

#include <QDBusMessage>
#include <QSignalSpy>

namespace {

// A notification server of our own, on the private bus.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call
    {
        QString appName;
        uint replacesID;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
        QString icon;
    };
    QStringList capabilities = {"actions", "body-markup", "body"};
    QList<Call> calls;
    QList<uint> closed;
    uint nextID = 1;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &appName, uint replacesID, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        calls.append({appName, replacesID, summary, body, actions, hints, timeout, icon});
        return replacesID ? replacesID : nextID++;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetServerInformation() { return {}; }

signals:
    void ActionInvoked(uint id, const QString &action);
    void NotificationClosed(uint id, uint reason);
};

class NotificationTransportTest : public TrackerFixture
{
protected:
    void SetUp() override
    {
        TrackerFixture::SetUp();
        if (!bus.ok())
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
    }

    void startServer(FakeNotificationServer &server, const QString &name)
    {
        QDBusConnection connection = bus.connect(name);
        ASSERT_TRUE(connection.registerObject("/org/freedesktop/Notifications", &server,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(connection.registerService("org.freedesktop.Notifications"));
    }

    // Adds a request and waits for its completion.
    std::optional<QString> add(SystemOperationNotificationTransport &transport, const NotificationRequest &request)
    {
        bool done = false;
        std::optional<QString> error;
        transport.add(request, [&](std::optional<QString> e) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return error;
    }

    static NotificationRequest resultRequest(const QString &body = "Copy: done")
    {
        return {"Vellumarch.operation.1", "Vellumarch", body, "Vellumarch.operationResult", {{"operationID", "1"}}};
    }

    PrivateBus bus;
};

TEST_F(NotificationTransportTest, NotifyCarriesTheRequestAndReplacesBySameIdentifier)
{
    FakeNotificationServer server;
    startServer(server, "server");
    SystemOperationNotificationTransport transport(bus.connect("client"));
    transport.setNotificationCategories({{"Vellumarch.operationResult", {{"Vellumarch.operationDetails", "Details"}}}});

    EXPECT_FALSE(add(transport, resultRequest("<b>a & b</b>")));
    ASSERT_EQ(server.calls.size(), 1);
    const FakeNotificationServer::Call &call = server.calls.first();
    EXPECT_EQ(call.appName, "Vellumarch");
    EXPECT_EQ(call.summary, "Vellumarch");
    EXPECT_EQ(call.body, "&lt;b&gt;a &amp; b&lt;/b&gt;") << "file names stay text for a markup server";
    EXPECT_EQ(call.actions, (QStringList{"default", "Vellumarch", "Vellumarch.operationDetails", "Details"}));
    // The installed desktop entry and its icon name the program.
    EXPECT_EQ(call.hints.value("desktop-entry"), "com.vellumarch.Vellumarch");
    EXPECT_EQ(call.icon, "system-file-manager");
    EXPECT_EQ(call.hints.value("category"), "Vellumarch.operationResult");
    EXPECT_EQ(call.timeout, -1);
    EXPECT_EQ(call.replacesID, 0u);

    EXPECT_FALSE(add(transport, resultRequest()));
    EXPECT_EQ(server.calls.last().replacesID, 1u) << "the same identifier replaces the shown notification";

    transport.removeNotifications({"Vellumarch.operation.1", "Vellumarch.operation.unknown"});
    ASSERT_TRUE(waitUntil([&] { return server.closed.size() == 1; }));
    EXPECT_EQ(server.closed.first(), 1u);
    EXPECT_TRUE(transport.shownIdentifiers().isEmpty());
}

TEST_F(NotificationTransportTest, PlainServersGetNoActionsAndRawText)
{
    FakeNotificationServer server;
    server.capabilities = {"body"};
    startServer(server, "server");
    SystemOperationNotificationTransport transport(bus.connect("client"));
    transport.setNotificationCategories({{"Vellumarch.operationResult", {{"Vellumarch.operationDetails", "Details"}}}});
    EXPECT_FALSE(add(transport, resultRequest("a & <b>")));
    ASSERT_EQ(server.calls.size(), 1);
    EXPECT_TRUE(server.calls.first().actions.isEmpty());
    EXPECT_EQ(server.calls.first().body, "a & <b>");
}

TEST_F(NotificationTransportTest, ClicksCountOnlyFromTheServerForOurIds)
{
    FakeNotificationServer server;
    startServer(server, "server");
    SystemOperationNotificationTransport transport(bus.connect("client"));
    QSignalSpy responses(&transport, &OperationNotificationTransport::responseReceived);
    EXPECT_FALSE(add(transport, resultRequest()));

    // Another peer on the bus sends the same signal: ignored.
    FakeNotificationServer intruder;
    QDBusConnection intruderBus = bus.connect("intruder");
    ASSERT_TRUE(intruderBus.registerObject("/org/freedesktop/Notifications", &intruder, QDBusConnection::ExportAllSignals));
    emit intruder.ActionInvoked(1, "default");
    // An id we never issued: ignored.
    emit server.ActionInvoked(7, "default");
    emit server.ActionInvoked(1, "Vellumarch.operationDetails");
    ASSERT_TRUE(responses.wait(10000));
    drainEvents();
    ASSERT_EQ(responses.size(), 1);
    EXPECT_EQ(responses.first().at(0).toMap(), (QVariantMap{{"operationID", "1"}}));
    EXPECT_EQ(responses.first().at(1).toString(), "Vellumarch.operationDetails");

    // Closed by the server: the id is forgotten.
    emit server.NotificationClosed(1, 2);
    ASSERT_TRUE(waitUntil([&] { return transport.shownIdentifiers().isEmpty(); }));
    emit server.ActionInvoked(1, "default");
    drainEvents();
    EXPECT_EQ(responses.size(), 1);
}

TEST_F(NotificationTransportTest, ANewServerForgetsTheOldIds)
{
    auto server = std::make_unique<FakeNotificationServer>();
    startServer(*server, "server");
    SystemOperationNotificationTransport transport(bus.connect("client"));
    QSignalSpy responses(&transport, &OperationNotificationTransport::responseReceived);
    EXPECT_FALSE(add(transport, resultRequest()));
    ASSERT_EQ(transport.shownIdentifiers().size(), 1);

    QDBusConnection::disconnectFromBus("server");
    FakeNotificationServer restarted;
    startServer(restarted, "server2");
    ASSERT_TRUE(waitUntil([&] { return transport.shownIdentifiers().isEmpty(); }));
    emit restarted.ActionInvoked(1, "default");
    drainEvents();
    EXPECT_EQ(responses.size(), 0) << "id 1 of the new server is someone else's notification";
}

TEST_F(NotificationTransportTest, NoServerMeansUnavailableAndNothingSent)
{
    SystemOperationNotificationTransport transport(bus.connect("client"));
    std::optional<NotificationSettings> settings;
    transport.getNotificationSettings([&](NotificationSettings s) { settings = s; });
    ASSERT_TRUE(waitUntil([&] { return settings.has_value(); }));
    EXPECT_EQ(settings->status, NotificationAuthorizationStatus::unavailable);
    EXPECT_TRUE(add(transport, resultRequest()).has_value());
    EXPECT_TRUE(transport.shownIdentifiers().isEmpty());
}

class OneWindowHost final : public OperationNotificationHost
{
public:
    QUuid window = QUuid::createUuid();
    QList<std::pair<QUuid, bool>> revealed;

    bool isApplicationActive() const override { return false; }
    void activateApplication() override {}
    QList<QUuid> mainWindowIDs() const override { return {window}; }
    std::optional<QUuid> keyMainWindowID() const override { return std::nullopt; }
    std::optional<QUuid> takeUnusedLaunchWindow() override { return std::nullopt; }
    QUuid openNewWindow() override { return QUuid::createUuid(); }
    void closeWindow(const QUuid &) override {}
    void bringWindowForward(const QUuid &) override {}
    bool isProgressPopoverVisible(const QUuid &) const override { return false; }
    void revealOperationResult(const QUuid &w, const QUuid &operation, bool available) override
    {
        if (w == window)
            revealed.append({operation, available});
    }
    void showNotificationPreferences() override {}
    bool confirmNotificationIntroduction() override { return false; }
};

TEST_F(NotificationTransportTest, AFinishedOperationIsPostedOnceAndItsClickRevealsIt)
{
    FakeNotificationServer server;
    startServer(server, "server");
    SystemOperationNotificationTransport transport(bus.connect("client"));
    TempTree tree;
    UserDefaults defaults(tree.path("defaults.plist"));
    Settings settings(defaults);
    settings.setCompletionNotificationThreshold(CompletionNotificationThreshold::all);
    OperationNotificationCoordinator coordinator(transport, *tracker, settings);
    OneWindowHost host;
    coordinator.setHost(&host);
    coordinator.setUp();
    coordinator.markLaunchReady();
    ASSERT_TRUE(waitUntil([&] { return coordinator.statusKey() == "prefs.notifications.authorization.authorized"; }));

    const FileOperationInfoPtr info = start();
    tracker->appendFailure(failure(info->id));
    complete(info->id, 0);
    ASSERT_TRUE(waitUntil([&] { return transport.shownIdentifiers().size() == 1; }));
    ASSERT_EQ(server.calls.size(), 1);
    EXPECT_TRUE(server.calls.first().actions.contains("Vellumarch.operationDetails"));

    emit server.ActionInvoked(1, "default");
    ASSERT_TRUE(waitUntil([&] { return host.revealed.size() == 1; }));
    EXPECT_EQ(host.revealed.first(), std::make_pair(info->id, true));

    tracker->clearErrors();
    ASSERT_TRUE(waitUntil([&] { return server.closed == QList<uint>{1}; })) << "withdrawn with its result";
    EXPECT_EQ(server.calls.size(), 1);
}

} // namespace

#include "NotificationTransportTest.moc"
