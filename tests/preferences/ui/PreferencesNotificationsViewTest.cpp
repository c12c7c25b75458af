#include "PreferencesUiFixture.h"

#include "platform/L10n.h"
#include "preferences/ui/PreferencesNotificationsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class PreferencesNotificationsViewTest : public PreferencesUiFixture
{
protected:
    static void choose(QComboBox *box, const QVariant &value)
    {
        const int index = box->findData(value);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    PreferencesStore store;
};

TEST_F(PreferencesNotificationsViewTest, StatusLineAndEnableButtonFollowTheService)
{
    PreferencesNotificationsView page(store, notifications);
    page.show();
    EXPECT_EQ(page.statusLine()->text(), L10n::text(QStringLiteral("prefs.notifications.authorization.checking")));
    EXPECT_TRUE(page.enableButton()->isHidden()) << "hidden while checking";

    // Showing the page asks the service afresh.
    ASSERT_TRUE(waitUntil([&] { return notifications.statusKey().endsWith(QStringLiteral(".authorized")); }));
    EXPECT_EQ(page.statusLine()->text(), L10n::text(QStringLiteral("prefs.notifications.authorization.authorized")));
    EXPECT_TRUE(page.enableButton()->isHidden());
    EXPECT_TRUE(page.submissionErrorLine()->isHidden());

    // A service that stopped answering: the enable button is offered again.
    transport.settings = {NotificationAuthorizationStatus::unavailable, false};
    page.hide();
    page.show();
    ASSERT_TRUE(waitUntil([&] { return notifications.statusKey().endsWith(QStringLiteral(".unavailable")); }));
    EXPECT_FALSE(page.enableButton()->isHidden());
}

TEST_F(PreferencesNotificationsViewTest, AFailedPermissionRequestShowsItsError)
{
    transport.settings = {NotificationAuthorizationStatus::notDetermined, false};
    transport.authorizationError = QStringLiteral("service gone");
    PreferencesNotificationsView page(store, notifications);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return !page.enableButton()->isHidden(); }));
    page.enableButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notifications.submissionError().has_value(); }));
    EXPECT_EQ(page.statusLine()->text(), L10n::text(QStringLiteral("prefs.notifications.authorization.unavailable")));
    EXPECT_FALSE(page.submissionErrorLine()->isHidden());
    EXPECT_EQ(page.submissionErrorLine()->text(),
              L10n::format(QStringLiteral("prefs.notifications.submissionError"), {QStringLiteral("service gone")}));
    EXPECT_FALSE(page.enableButton()->isHidden());
    EXPECT_TRUE(transport.added.isEmpty()) << "enabling sends no test";
}

TEST_F(PreferencesNotificationsViewTest, TestButtonPostsTheTestNotification)
{
    PreferencesNotificationsView page(store, notifications);
    page.show();
    page.testButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !transport.added.isEmpty(); }));
    EXPECT_EQ(transport.added.first().identifier, OperationNotificationCoordinator::testIdentifier);
}

TEST_F(PreferencesNotificationsViewTest, ChoicesAreStoredWithoutAPost)
{
    PreferencesNotificationsView page(store, notifications);
    choose(page.thresholdPicker(), 0);
    EXPECT_EQ(defaults().object(QStringLiteral("completionNotificationThreshold")), QVariant(qint64(0)));
    choose(page.thresholdPicker(), 60);
    EXPECT_EQ(defaults().object(QStringLiteral("completionNotificationThreshold")), QVariant(qint64(60)));
    EXPECT_EQ(page.thresholdPicker()->currentText(), L10n::text(QStringLiteral("prefs.notifications.threshold.60")));

    page.completionsSwitch()->click();
    EXPECT_EQ(defaults().object(QStringLiteral("showCompletionToasts")), QVariant(false));
    EXPECT_TRUE(page.thresholdPicker()->isEnabled()) << "the controls are independent";
    page.completionsSwitch()->click();
    EXPECT_EQ(settings().completionNotificationThreshold(), CompletionNotificationThreshold::oneMinute);
    EXPECT_EQ(store.completionNotificationThreshold(), CompletionNotificationThreshold::oneMinute);

    page.errorsSwitch()->click();
    EXPECT_EQ(defaults().object(QStringLiteral("showErrorToasts")), QVariant(false));
    EXPECT_FALSE(store.showErrorToasts());

    choose(page.folderDestinationPicker(), "newWindow");
    EXPECT_EQ(defaults().object(QStringLiteral("notificationFolderDestination")), QVariant(QStringLiteral("newWindow")));
    EXPECT_EQ(store.notificationFolderDestination(), NotificationFolderDestination::newWindow);
}

} // namespace
