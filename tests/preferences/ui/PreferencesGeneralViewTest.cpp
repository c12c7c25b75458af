#include "PreferencesUiFixture.h"

#include "model/AppNotification.h"
#include "platform/L10n.h"
#include "preferences/ui/InitialPaneConfigSection.h"
#include "preferences/ui/PaneConfigRow.h"
#include "preferences/ui/PreferencesGeneralView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <array>

namespace {

class PreferencesGeneralViewTest : public PreferencesUiFixture
{
protected:
    // Picks the entry holding value as a user does.
    static void choose(QComboBox *box, const QVariant &value)
    {
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << value.toString().toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    static bool dropZoneEntryEnabled(PaneConfigRow *row)
    {
        auto *items = qobject_cast<QStandardItemModel *>(row->modePicker()->model());
        return items->item(row->modePicker()->findData(rawValue(InitialPaneMode::dropZone)))->isEnabled();
    }

    PreferencesStore store;
};

TEST_F(PreferencesGeneralViewTest, EveryControlStoresItsKeyAndPostsWhatItAnnounces)
{
    PreferencesGeneralView page(store, &alerts);
    const int &paneHeader = count(AppNotification::paneHeaderVisibilityChanged);
    const int &sidebar = count(AppNotification::sidebarVisibilityChanged);
    const int &badge = count(AppNotification::dropZoneToolbarBadgeVisibilityChanged);
    const int &development = count(AppNotification::developmentSupportVisibilityChanged);
    struct Case
    {
        const char *name;
        std::function<void()> act;
        QString key;
        QVariant stored;
        std::array<int, 4> posts; // pane header, sidebar, badge, development support
    };
    const Case cases[] = {
        {"drop zone on quit", [&] { choose(page.dropZonePicker(), 2); }, "dropZoneCleanupMode", qint64(2), {}},
        {"Return key", [&] { choose(page.enterKeyPicker(), 2); }, "enterKeyBehavior", qint64(2), {}},
        {"single click", [&] { choose(page.singleClickPicker(), 0); }, "workspaceSingleClickBehavior", qint64(0), {}},
        {"double click", [&] { choose(page.doubleClickPicker(), 1); }, "workspaceDoubleClickBehavior", qint64(1), {}},
        {"pane header off", [&] { page.paneHeaderSwitch()->click(); }, "showPaneHeader", false, {1, 0, 0, 0}},
        {"pane header on", [&] { page.paneHeaderSwitch()->click(); }, "showPaneHeader", true, {2, 0, 0, 0}},
        {"search in right pane", [&] { page.searchRightPaneSwitch()->click(); }, "searchInRightPane", false,
         {2, 0, 0, 0}},
        {"set item count", [&] { page.setItemCountSwitch()->click(); }, "showWorkspaceSetItemCount", false,
         {2, 1, 0, 0}},
        {"badge count", [&] { page.badgeCountSwitch()->click(); }, "showDropZoneToolbarBadgeCount", false,
         {2, 1, 1, 0}},
        {"badge count again", [&] { page.badgeCountSwitch()->click(); }, "showDropZoneToolbarBadgeCount", true,
         {2, 1, 2, 0}},
        {"development support off", [&] { page.developmentSupportSwitch()->click(); }, "showDevelopmentSupport",
         false, {2, 1, 2, 1}},
        {"appearance", [&] { choose(page.appearancePicker(), "dark"); }, "appAppearance", "dark", {2, 1, 2, 1}},
        {"language", [&] { choose(page.languagePicker(), "en"); }, "appLanguage", "en", {2, 1, 2, 1}},
    };
    for (const Case &c : cases) {
        c.act();
        EXPECT_EQ(defaults().object(c.key), c.stored) << c.name;
        EXPECT_EQ((std::array<int, 4>{paneHeader, sidebar, badge, development}), c.posts) << c.name;
    }
    EXPECT_EQ(store.dropZoneCleanupMode(), DropZoneCleanupMode::trash);
    EXPECT_EQ(store.enterKeyBehavior(), EnterKeyBehavior::nextRow);
    EXPECT_FALSE(store.showDevelopmentSupport());
    EXPECT_EQ(store.appLanguage(), AppLanguage::english);
}

TEST_F(PreferencesGeneralViewTest, DevelopmentSupportAtItsCurrentValueWritesNothing)
{
    PreferencesGeneralView page(store, &alerts);
    const int &development = count(AppNotification::developmentSupportVisibilityChanged);
    QSignalSpy assigned(&store, &PreferencesStore::showDevelopmentSupportChanged);
    // On when never stored; a click that delivers on again is what a binding does on redraw.
    emit page.developmentSupportSwitch()->clicked(true);
    EXPECT_FALSE(defaults().contains(QStringLiteral("showDevelopmentSupport")));
    EXPECT_EQ(development, 0);
    EXPECT_EQ(assigned.count(), 1) << "the store property is still set";
}

TEST_F(PreferencesGeneralViewTest, ThreePaneSwitchStoresTheWholeSettingAndDisablesTheBottomRow)
{
    store.setInitialPaneFolderPath(QStringLiteral("/left/folder"), InitialPaneTarget::left);
    PreferencesGeneralView page(store, &alerts);
    PaneConfigRow *bottom = page.paneSection(2)->row();
    EXPECT_FALSE(bottom->modePicker()->isEnabled());
    EXPECT_FALSE(bottom->browseButton()->isEnabled());
    EXPECT_FALSE(bottom->folderField()->text().isEmpty()) << "a hidden pane still shows its folder";

    page.threePaneSwitch()->click();
    const InitialPaneSettings stored = settings().initialPaneSettings();
    EXPECT_TRUE(stored.bottom.isVisible);
    EXPECT_EQ(stored.left.directoryPath, QStringLiteral("/left/folder"));
    EXPECT_TRUE(bottom->modePicker()->isEnabled());
    EXPECT_TRUE(bottom->resetButton()->isEnabled());
}

TEST_F(PreferencesGeneralViewTest, LanguageNoteComparesTheStoredChoices)
{
    ASSERT_EQ(appliedAppLanguage(), AppLanguage::system);
    PreferencesGeneralView page(store, &alerts);
    const QString help = L10n::text(QStringLiteral("prefs.language.help"));
    const QString restart = L10n::text(QStringLiteral("prefs.language.restartRequired"));
    EXPECT_EQ(page.languageNote()->text(), help);
    choose(page.languagePicker(), "ja");
    EXPECT_EQ(page.languageNote()->text(), restart);
    EXPECT_EQ(page.languageNote()->foregroundRole(), QPalette::WindowText);
    choose(page.languagePicker(), "system");
    EXPECT_EQ(page.languageNote()->text(), help);
    EXPECT_EQ(page.languageNote()->foregroundRole(), QPalette::PlaceholderText);
}

TEST_F(PreferencesGeneralViewTest, AppearanceIsAppliedBeforeTheStoreChanges)
{
    PreferencesGeneralView page(store, &alerts);
    std::optional<AppAppearance> storeAtApplication;
    settings().setAppearanceApplier([&](AppAppearance) { storeAtApplication = store.appAppearance(); });
    choose(page.appearancePicker(), "light");
    settings().setAppearanceApplier({});
    EXPECT_EQ(storeAtApplication, AppAppearance::automatic);
    EXPECT_EQ(store.appAppearance(), AppAppearance::light);
}

TEST_F(PreferencesGeneralViewTest, ASecondDropZonePaneIsRefusedWithAnAlert)
{
    InitialPaneSettings start = InitialPaneSettings::makeDefault();
    start.bottom.mode = InitialPaneMode::dropZone; // hidden, and still counted
    settings().setInitialPaneSettings(start);
    store.reload();
    PreferencesGeneralView page(store, &alerts);
    PaneConfigRow *left = page.paneSection(0)->row();
    PaneConfigRow *bottom = page.paneSection(2)->row();
    EXPECT_FALSE(dropZoneEntryEnabled(left));
    EXPECT_TRUE(dropZoneEntryEnabled(bottom));
    EXPECT_TRUE(bottom->folderField()->isHidden()) << "the drop zone shows no folder";

    // The disabled entry can still be asked for; the store refuses.
    store.setInitialPaneMode(InitialPaneMode::dropZone, InitialPaneTarget::left);
    drainEvents();
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts.first().title, L10n::text(QStringLiteral("common.cannotSet")));
    EXPECT_EQ(alerts.alerts.first().message,
              L10n::format(QStringLiteral("prefs.dropzone.singlePaneOnlyFormat"), {title(InitialPaneTarget::bottom)}));
    EXPECT_EQ(alerts.alerts.first().button, L10n::text(QStringLiteral("common.ok")));
    EXPECT_FALSE(store.alertMessage()) << "dismissing clears it";
    EXPECT_EQ(left->modePicker()->currentData(), QVariant(rawValue(InitialPaneMode::list)));
    EXPECT_EQ(settings().initialPaneSettings().left.mode, InitialPaneMode::list);
}

TEST_F(PreferencesGeneralViewTest, PaneRowFollowsModeAndFolder)
{
    PreferencesGeneralView page(store, &alerts);
    PaneConfigRow *right = page.paneSection(1)->row();
    const QString folder = store.initialPaneSettings().right.directoryPath;
    choose(right->modePicker(), rawValue(InitialPaneMode::dropZone));
    EXPECT_EQ(store.initialPaneMode(InitialPaneTarget::right), InitialPaneMode::dropZone);
    EXPECT_TRUE(right->folderField()->isHidden());
    EXPECT_TRUE(right->browseButton()->isHidden());
    EXPECT_FALSE(dropZoneEntryEnabled(page.paneSection(0)->row()));

    choose(right->modePicker(), rawValue(InitialPaneMode::icon));
    EXPECT_FALSE(right->folderField()->isHidden());
    EXPECT_EQ(right->folderField()->text(), folder) << "the folder it had before";

    store.setInitialPaneFolderPath(QStringLiteral("/elsewhere"), InitialPaneTarget::right);
    right->resetButton()->click();
    EXPECT_EQ(right->folderField()->text(), PreferencesStore::defaultInitialPaneFolder(InitialPaneTarget::right));
    EXPECT_EQ(store.initialPaneMode(InitialPaneTarget::right), InitialPaneMode::icon);
}

} // namespace
