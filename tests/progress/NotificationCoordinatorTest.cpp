#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "progress/OperationNotificationCoordinator.h"
#include "progress/OperationNotificationHost.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "TrackerFixture.h"

#include <QTimer>

namespace {

// A transport that records what the coordinator asks and answers on the next turn.
class FakeTransport final : public OperationNotificationTransport
{
public:
    NotificationSettings settings{NotificationAuthorizationStatus::authorized, true};
    std::optional<QString> addError;
    bool grant = true;
    std::optional<QString> authorizationError;
    QList<NotificationRequest> added;
    QList<QStringList> removed;
    int authorizationRequests = 0;
    // Keeps add's completions until the test runs them.
    bool holdAdds = false;
    QList<std::function<void(std::optional<QString>)>> heldAdds;

    void setNotificationCategories(const QList<NotificationCategory> &) override {}
    void getNotificationSettings(std::function<void(NotificationSettings)> completion) override
    {
        later([this, completion] { completion(settings); });
    }
    void requestAuthorization(std::function<void(bool, std::optional<QString>)> completion) override
    {
        ++authorizationRequests;
        later([this, completion] {
            if (grant)
                settings = {NotificationAuthorizationStatus::authorized, true};
            completion(grant, authorizationError);
        });
    }
    void add(const NotificationRequest &request, std::function<void(std::optional<QString>)> completion) override
    {
        added.append(request);
        if (holdAdds)
            heldAdds.append(completion);
        else
            later([this, completion] { completion(addError); });
    }
    void removeStaleNotifications(const QString &) override {}
    void removeNotifications(const QStringList &identifiers) override { removed.append(identifiers); }

private:
    void later(std::function<void()> fn) { QTimer::singleShot(0, this, std::move(fn)); }
};

class FakeHost final : public OperationNotificationHost
{
public:
    bool active = true;
    QList<QUuid> windows;
    std::optional<QUuid> key;
    std::optional<QUuid> launchWindow;
    QSet<QUuid> popoverShown;
    bool introductionAnswer = true;
    int introductions = 0;
    QList<QUuid> opened, closed, forward;
    QList<std::tuple<QUuid, QUuid, bool>> revealed;
    int preferencesShown = 0;

    bool isApplicationActive() const override { return active; }
    void activateApplication() override {}
    QList<QUuid> mainWindowIDs() const override { return windows; }
    std::optional<QUuid> keyMainWindowID() const override { return key; }
    std::optional<QUuid> takeUnusedLaunchWindow() override { return std::exchange(launchWindow, std::nullopt); }
    QUuid openNewWindow() override
    {
        const QUuid id = QUuid::createUuid();
        windows.append(id);
        opened.append(id);
        return id;
    }
    void closeWindow(const QUuid &id) override
    {
        closed.append(id);
        windows.removeAll(id);
    }
    void bringWindowForward(const QUuid &id) override { forward.append(id); }
    bool isProgressPopoverVisible(const QUuid &id) const override { return popoverShown.contains(id); }
    void revealOperationResult(const QUuid &window, const QUuid &operation, bool available) override
    {
        revealed.append({window, operation, available});
    }
    void showNotificationPreferences() override { ++preferencesShown; }
    bool confirmNotificationIntroduction() override
    {
        ++introductions;
        return introductionAnswer;
    }
};

class NotificationCoordinatorTest : public TrackerFixture
{
protected:
    NotificationCoordinatorTest() { coordinator.setHost(&host); }

    // A finished operation that ran for the given time, recorded by the tracker.
    FileOperationResult finish(qint64 ms, int failures = 0, bool cancelled = false,
                               std::optional<QUuid> origin = std::nullopt)
    {
        auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(1), {QUrl::fromLocalFile("/src/a")},
            {QStringLiteral("a")}, QStringLiteral("dest"), time.now(), origin, std::nullopt});
        tracker->registerOperation(info);
        for (int i = 0; i < failures; ++i)
            tracker->appendFailure(failure(info->id));
        time.advance(ms);
        complete(info->id, failures > 0 ? 0 : 1, cancelled);
        return *resultOf(info->id);
    }

    QVariantMap userInfoOf(const FileOperationResult &result) const
    {
        return {{"operationID", result.id.toString(QUuid::WithoutBraces)}, {"sessionID", coordinator.sessionID()}};
    }

    TempTree tree;
    UserDefaults defaults{tree.path("defaults.plist")};
    Settings settings{defaults};
    FakeTransport transport;
    FakeHost host;
    OperationNotificationCoordinator coordinator{transport, *tracker, settings};
};

TEST_F(NotificationCoordinatorTest, ShouldNotifyFollowsSettingsDurationAndPopover)
{
    const QUuid window = QUuid::createUuid();
    host.windows = {window};
    struct Case
    {
        const char *name;
        qint64 ms;
        int failures;
        bool cancelled;
        CompletionNotificationThreshold threshold;
        bool errors, completions, popover, origin;
        bool expected;
    };
    using T = CompletionNotificationThreshold;
    const Case cases[] = {
        {"9.9 s at ten seconds", 9900, 0, false, T::tenSeconds, true, true, false, true, false},
        {"10 s at ten seconds", 10000, 0, false, T::tenSeconds, true, true, false, true, true},
        {"instant at all", 0, 0, false, T::all, true, true, false, true, true},
        {"completions off", 60000, 0, false, T::all, true, false, false, true, false},
        {"failures with errors on, short", 1000, 2, false, T::oneMinute, true, false, false, true, true},
        {"failures with errors off", 60000, 2, false, T::all, false, true, false, true, false},
        {"cancelled without failures", 60000, 0, true, T::all, true, true, false, true, false},
        {"origin popover visible", 60000, 0, false, T::all, true, true, true, true, false},
        {"no origin window ignores popovers", 60000, 0, false, T::all, true, true, true, false, true},
    };
    for (const Case &c : cases) {
        settings.setCompletionNotificationThreshold(c.threshold);
        settings.setShowErrorToasts(c.errors);
        settings.setShowCompletionToasts(c.completions);
        host.popoverShown = c.popover ? QSet<QUuid>{window} : QSet<QUuid>{};
        const FileOperationResult result =
            finish(c.ms, c.failures, c.cancelled, c.origin ? std::optional(window) : std::nullopt);
        EXPECT_EQ(coordinator.shouldNotify(result), c.expected) << c.name;
    }
    host.popoverShown = {window};
    host.active = false;
    EXPECT_TRUE(coordinator.shouldNotify(finish(60000, 0, false, window))) << "an inactive application ignores popovers";
}

TEST_F(NotificationCoordinatorTest, StatusKeyFollowsTheSettings)
{
    using S = NotificationAuthorizationStatus;
    struct Case
    {
        NotificationSettings settings;
        const char *key;
    };
    const Case cases[] = {
        {{S::authorized, true}, "prefs.notifications.authorization.authorized"},
        {{S::provisional, true}, "prefs.notifications.authorization.authorized"},
        {{S::authorized, false}, "prefs.notifications.authorization.quiet"},
        {{S::denied, true}, "prefs.notifications.authorization.denied"},
        {{S::notDetermined, false}, "prefs.notifications.authorization.notDetermined"},
        {{S::unavailable, false}, "prefs.notifications.authorization.unavailable"},
    };
    EXPECT_EQ(coordinator.statusKey(), "prefs.notifications.authorization.checking");
    for (const Case &c : cases) {
        transport.settings = c.settings;
        coordinator.refreshStatusForPreferences();
        ASSERT_TRUE(waitUntil([&] { return coordinator.statusKey() == c.key; })) << c.key;
        EXPECT_TRUE(L10n::keys("en").contains(c.key));
    }
}

TEST_F(NotificationCoordinatorTest, PostsEachResultOnceAndWithdrawsItWithItsHistory)
{
    coordinator.setUp();
    coordinator.setUp();
    settings.setCompletionNotificationThreshold(CompletionNotificationThreshold::all);
    const QUuid window = QUuid::createUuid();
    const FileOperationResult result = finish(2000, 0, false, window);
    ASSERT_TRUE(waitUntil([&] { return transport.added.size() == 1; }));
    const NotificationRequest &request = transport.added.first();
    EXPECT_EQ(request.identifier, "Vellumarch.operation." + result.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(request.title, "Vellumarch");
    EXPECT_EQ(request.body, result.localizedSummary());
    EXPECT_EQ(request.categoryIdentifier, "Vellumarch.operationResult");
    EXPECT_EQ(request.userInfo.value("operationID"), result.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(request.userInfo.value("sessionID"), coordinator.sessionID());
    EXPECT_EQ(request.userInfo.value("originWindowID"), window.toString(QUuid::WithoutBraces));
    EXPECT_FALSE(request.userInfo.contains("notificationKind"));

    // The same result announced again is not posted again.
    NotificationCenter::shared().post(AppNotification::fileOperationResultRecorded, QVariant::fromValue(result));
    drainEvents();
    EXPECT_EQ(transport.added.size(), 1);

    // The history lets go of it (older than 600 s): its notification goes.
    time.advance(700'000);
    ASSERT_EQ(transport.removed.size(), 1);
    EXPECT_EQ(transport.removed.first(), QStringList{request.identifier});
}

TEST_F(NotificationCoordinatorTest, ResultDroppedWhileBeingPostedIsWithdrawn)
{
    coordinator.setUp();
    settings.setCompletionNotificationThreshold(CompletionNotificationThreshold::all);
    transport.holdAdds = true;
    finish(0, 1);
    ASSERT_TRUE(waitUntil([&] { return transport.heldAdds.size() == 1; }));
    tracker->clearErrors(); // before the server confirmed: the withdrawal finds nothing shown yet
    ASSERT_EQ(transport.removed.size(), 1);
    transport.heldAdds.first()(std::nullopt);
    ASSERT_EQ(transport.removed.size(), 2);
    EXPECT_EQ(transport.removed.last(), QStringList{transport.added.first().identifier});
}

TEST_F(NotificationCoordinatorTest, NothingIsPostedWithoutPermissionAndErrorsAreKept)
{
    coordinator.setUp();
    settings.setCompletionNotificationThreshold(CompletionNotificationThreshold::all);
    transport.settings = {NotificationAuthorizationStatus::unavailable, false};
    finish(0);
    drainEvents();
    EXPECT_TRUE(transport.added.isEmpty());
    EXPECT_EQ(coordinator.statusKey(), "prefs.notifications.authorization.unavailable");

    transport.settings = {NotificationAuthorizationStatus::authorized, true};
    transport.addError = "server said no";
    coordinator.sendTestNotification();
    ASSERT_TRUE(waitUntil([&] { return coordinator.submissionError() == QString("server said no"); }));
    const NotificationRequest &test = transport.added.last();
    EXPECT_EQ(test.identifier, "Vellumarch.test");
    EXPECT_EQ(test.categoryIdentifier, "Vellumarch.notificationTest");
    EXPECT_EQ(test.userInfo, (QVariantMap{{"notificationKind", "test"}}));
}

TEST_F(NotificationCoordinatorTest, IntroductionAsksOnceAndEnablingPostsTheTestOnlyWhenAsked)
{
    transport.settings = {NotificationAuthorizationStatus::notDetermined, false};
    coordinator.refreshAuthorizationStatus();
    ASSERT_TRUE(waitUntil([&] { return transport.authorizationRequests == 1; }));
    EXPECT_EQ(host.introductions, 1);
    EXPECT_TRUE(defaults.boolForKey("notificationIntroductionShown"));
    drainEvents();
    EXPECT_TRUE(transport.added.isEmpty()) << "the introduction at launch sends no test";
    EXPECT_EQ(coordinator.statusKey(), "prefs.notifications.authorization.authorized");

    transport.settings = {NotificationAuthorizationStatus::notDetermined, false};
    coordinator.refreshAuthorizationStatus();
    drainEvents();
    EXPECT_EQ(host.introductions, 1) << "shown at most once";

    coordinator.sendTestNotification(); // not determined: the introduction, then the test
    ASSERT_TRUE(waitUntil([&] { return transport.added.size() == 1; }));
    EXPECT_EQ(host.introductions, 2);

    transport.settings = {NotificationAuthorizationStatus::notDetermined, false};
    transport.grant = false;
    transport.authorizationError = "refused";
    coordinator.enableNotifications(false);
    ASSERT_TRUE(waitUntil([&] { return coordinator.submissionError() == QString("refused"); }));
    EXPECT_EQ(coordinator.statusKey(), "prefs.notifications.authorization.unavailable");
    coordinator.refreshStatusForPreferences();
    drainEvents();
    EXPECT_EQ(coordinator.statusKey(), "prefs.notifications.authorization.unavailable")
        << "after a failed request this session, not determined reads as unavailable";
}

TEST_F(NotificationCoordinatorTest, ClicksOpenTheRightWindow)
{
    coordinator.setUp();
    EXPECT_FALSE(coordinator.markLaunchReady());
    const QUuid origin = QUuid::createUuid(), key = QUuid::createUuid(), first = QUuid::createUuid();
    const FileOperationResult result = finish(0, 0, false, origin);
    QVariantMap info = userInfoOf(result);
    info.insert("originWindowID", origin.toString(QUuid::WithoutBraces));

    struct Case
    {
        const char *name;
        NotificationFolderDestination destination;
        QList<QUuid> windows;
        std::optional<QUuid> key;
        std::optional<QUuid> launch;
        std::optional<QUuid> expected; // none: a new window
    };
    using D = NotificationFolderDestination;
    const Case cases[] = {
        {"existing prefers the origin", D::existing, {first, key, origin}, key, std::nullopt, origin},
        {"then the key window", D::existing, {first, key}, key, std::nullopt, key},
        {"then the first window", D::existing, {first, key}, std::nullopt, std::nullopt, first},
        {"existing uses the launch window like any", D::existing, {first}, std::nullopt, first, first},
        {"no window opens one", D::existing, {}, std::nullopt, std::nullopt, std::nullopt},
        {"newWindow opens one", D::newWindow, {first, origin}, origin, std::nullopt, std::nullopt},
        {"newWindow takes the untouched launch window", D::newWindow, {first, origin}, origin, first, first},
    };
    for (const Case &c : cases) {
        settings.setNotificationFolderDestination(c.destination);
        host.windows = c.windows;
        host.key = c.key;
        host.launchWindow = c.launch;
        host.opened.clear();
        host.revealed.clear();
        emit transport.responseReceived(info, OperationNotificationTransport::defaultActionIdentifier);
        ASSERT_EQ(host.revealed.size(), 1) << c.name;
        const auto [window, operation, available] = host.revealed.first();
        EXPECT_EQ(window, c.expected ? *c.expected : host.opened.value(0)) << c.name;
        EXPECT_EQ(host.opened.size(), c.expected ? 0 : 1) << c.name;
        EXPECT_EQ(operation, result.id);
        EXPECT_TRUE(available);
        EXPECT_EQ(host.forward.last(), window);
        EXPECT_FALSE(host.launchWindow) << "the launch window is forgotten whatever happens";
    }
}

TEST_F(NotificationCoordinatorTest, ResponsesAreCheckedQueuedAndMarkedUnavailable)
{
    coordinator.setUp();
    host.windows = {QUuid::createUuid()};
    const FileOperationResult result = finish(0);
    const QVariantMap current = userInfoOf(result);

    // Before launch: queued, in order, malformed ones dropped at once.
    emit transport.responseReceived(current, "Vellumarch.operationDetails");
    emit transport.responseReceived(current, "some.other.action");
    emit transport.responseReceived({{"operationID", "not a uuid"}}, "default");
    emit transport.responseReceived({{"operationID", 42}}, "default");
    QVariantMap earlier = current;
    earlier.insert("sessionID", "an earlier run");
    emit transport.responseReceived(earlier, "default");
    emit transport.responseReceived({{"notificationKind", "test"}}, "default");
    EXPECT_TRUE(host.revealed.isEmpty());
    EXPECT_TRUE(coordinator.markLaunchReady());
    EXPECT_FALSE(coordinator.markLaunchReady());

    ASSERT_EQ(host.revealed.size(), 2);
    EXPECT_TRUE(std::get<2>(host.revealed[0]));
    EXPECT_FALSE(std::get<2>(host.revealed[1])) << "a notification of an earlier run is not available";
    EXPECT_EQ(host.preferencesShown, 1);

    // A result that has left the history still opens a window, reported unavailable.
    tracker->clearErrors();
    time.advance(700'000);
    emit transport.responseReceived(current, "default");
    ASSERT_EQ(host.revealed.size(), 3);
    EXPECT_FALSE(std::get<2>(host.revealed[2]));
}

TEST_F(NotificationCoordinatorTest, TestNotificationClickOpensPreferencesAndClosesTheLaunchWindow)
{
    coordinator.setUp();
    coordinator.markLaunchReady();
    const QUuid launch = QUuid::createUuid();
    host.windows = {launch};
    host.launchWindow = launch;
    emit transport.responseReceived({{"notificationKind", "test"}}, "default");
    EXPECT_EQ(host.preferencesShown, 1);
    EXPECT_EQ(host.closed, QList<QUuid>{launch});
}

TEST_F(NotificationCoordinatorTest, QuittingWithdrawsIssuedNotifications)
{
    coordinator.setUp();
    settings.setCompletionNotificationThreshold(CompletionNotificationThreshold::all);
    finish(0);
    ASSERT_TRUE(waitUntil([&] { return transport.added.size() == 1; }));
    coordinator.withdrawIssuedNotifications();
    ASSERT_EQ(transport.removed.size(), 1);
    EXPECT_EQ(transport.removed.first(), QStringList{transport.added.first().identifier});

    // A job the quit cancels, with items that failed, ends after the withdrawal: it leaves no
    // notification behind.
    finish(0, 1, true);
    drainEvents();
    EXPECT_EQ(transport.added.size(), 1);
}

} // namespace
