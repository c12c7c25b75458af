#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QObject>

#include <gtest/gtest.h>
#include <limits>

namespace {

using enum SystemSidebarItemID;

class SettingsTest : public testing::Test
{
protected:
    QString defaultsPath() const { return tree.path("config/defaults.plist"); }

    // Records the names posted on the shared centre from now on.
    void observe(const QString &name)
    {
        NotificationCenter::shared().addObserver(name, &observer, [this](const Notification &n) {
            posted.append(n.name);
            lastUserInfo = n.userInfo;
        });
    }

    TempTree tree;
    UserDefaults defaults{defaultsPath()};
    Settings settings{defaults};
    QObject observer;
    QStringList posted;
    QVariantMap lastUserInfo;
};

TEST_F(SettingsTest, ReadingModes)
{
    struct Case
    {
        const char *name;
        QString key;
        QVariant stored; // invalid: missing
        std::function<QVariant(const Settings &)> read;
        QVariant expected;
    };
    auto bools = [](bool (Settings::*getter)() const) {
        return [getter](const Settings &s) { return QVariant((s.*getter)()); };
    };
    auto threshold = [](const Settings &s) { return QVariant(rawValue(s.completionNotificationThreshold())); };
    auto single = [](const Settings &s) { return QVariant(rawValue(s.workspaceSingleClickBehavior())); };
    auto twice = [](const Settings &s) { return QVariant(rawValue(s.workspaceDoubleClickBehavior())); };
    auto enter = [](const Settings &s) { return QVariant(rawValue(s.enterKeyBehavior())); };
    auto cleanup = [](const Settings &s) { return QVariant(rawValue(s.dropZoneCleanupMode())); };
    auto destination = [](const Settings &s) { return QVariant(rawValue(s.notificationFolderDestination())); };
    auto language = [](const Settings &s) { return QVariant(rawValue(s.appLanguage())); };

    const Case cases[] = {
        {"strict bool ignores a text", "showErrorToasts", "NO", bools(&Settings::showErrorToasts), true},
        {"strict bool ignores a number", "showCompletionToasts", qint64(0), bools(&Settings::showCompletionToasts), true},
        {"strict bool reads a bool", "showErrorToasts", false, bools(&Settings::showErrorToasts), false},
        {"strict bool missing", "showDevelopmentSupport", {}, bools(&Settings::showDevelopmentSupport), true},
        {"present bool converts a text", "showPaneHeader", "NO", bools(&Settings::showPaneHeader), false},
        {"present bool converts YES", "showStatusBar", "YES", bools(&Settings::showStatusBar), true},
        {"present bool converts a number", "searchInRightPane", qint64(0), bools(&Settings::searchInRightPane), false},
        {"present bool missing", "showDropZoneToolbarBadgeCount", {}, bools(&Settings::showDropZoneToolbarBadgeCount), true},
        {"present bool missing false", "alwaysShowWorkspaceTabBar", {}, bools(&Settings::alwaysShowWorkspaceTabBar), false},
        {"threshold 15", "completionNotificationThreshold", qint64(15), threshold, 10},
        {"threshold 0", "completionNotificationThreshold", qint64(0), threshold, 0},
        {"threshold 60", "completionNotificationThreshold", qint64(60), threshold, 60},
        {"threshold as text", "completionNotificationThreshold", "30", threshold, 10},
        {"threshold missing", "completionNotificationThreshold", {}, threshold, 10},
        {"single click missing", "workspaceSingleClickBehavior", {}, single, 2},
        {"single click 7", "workspaceSingleClickBehavior", qint64(7), single, 2},
        {"single click 0", "workspaceSingleClickBehavior", qint64(0), single, 0},
        {"single click text 1", "workspaceSingleClickBehavior", "1", single, 1},
        {"double click 7", "workspaceDoubleClickBehavior", qint64(7), twice, 0},
        {"double click 2", "workspaceDoubleClickBehavior", qint64(2), twice, 2},
        {"enter key 2", "enterKeyBehavior", qint64(2), enter, 2},
        {"enter key 4", "enterKeyBehavior", qint64(4), enter, 0},
        {"enter key missing", "enterKeyBehavior", {}, enter, 0},
        {"cleanup 2", "dropZoneCleanupMode", qint64(2), cleanup, 2},
        {"cleanup -1", "dropZoneCleanupMode", qint64(-1), cleanup, 0},
        {"destination newWindow", "notificationFolderDestination", "newWindow", destination, "newWindow"},
        {"destination NewWindow", "notificationFolderDestination", "NewWindow", destination, "existing"},
        {"language ja", "appLanguage", "ja", language, "ja"},
        {"language JA", "appLanguage", "JA", language, "system"},
    };
    for (const Case &c : cases) {
        defaults.remove(c.key);
        if (c.stored.isValid())
            defaults.setValue(c.key, c.stored);
        EXPECT_EQ(c.read(settings), c.expected) << c.name;
    }
}

TEST_F(SettingsTest, IconSizeIsClampedAndAlwaysPosted)
{
    observe(AppNotification::iconDisplaySizeChanged);
    const struct
    {
        QVariant stored;
        double expected;
    } reads[] = {{500.0, 384}, {10.0, 32}, {qint64(100), 100}, {"64", 64}, {QVariant(), 48}};
    for (const auto &c : reads) {
        defaults.remove("globalIconDisplaySize");
        if (c.stored.isValid())
            defaults.setValue("globalIconDisplaySize", c.stored);
        EXPECT_DOUBLE_EQ(settings.globalIconDisplaySize(), c.expected) << c.stored.toString().toStdString();
    }

    settings.setGlobalIconDisplaySize(10);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("globalIconDisplaySize"), 32);
    EXPECT_EQ(lastUserInfo.value(AppNotification::Key::size).toDouble(), 32);
    settings.setGlobalIconDisplaySize(32);
    EXPECT_EQ(posted.size(), 2) << "posted also when nothing changed";
    settings.setGlobalIconDisplaySize(std::numeric_limits<double>::infinity());
    EXPECT_EQ(lastUserInfo.value(AppNotification::Key::size).toDouble(), 384);
    settings.setGlobalIconDisplaySize(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(lastUserInfo.value(AppNotification::Key::size).toDouble(), 48);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("globalIconDisplaySize"), 48);
}

TEST_F(SettingsTest, DevelopmentSupportPostsOnlyOnChange)
{
    observe(AppNotification::developmentSupportVisibilityChanged);
    settings.setShowDevelopmentSupport(true);
    EXPECT_FALSE(defaults.contains("showDevelopmentSupport"));
    EXPECT_TRUE(posted.isEmpty());
    settings.setShowDevelopmentSupport(false);
    settings.setShowDevelopmentSupport(false);
    EXPECT_EQ(posted.size(), 1);
    EXPECT_FALSE(settings.showDevelopmentSupport());
}

TEST_F(SettingsTest, VisibilitySettersPost)
{
    const struct
    {
        std::function<void()> set;
        QString name;
    } cases[] = {
        {[&] { settings.setShowPaneHeader(true); }, AppNotification::paneHeaderVisibilityChanged},
        {[&] { settings.setShowDropZoneToolbarBadgeCount(false); }, AppNotification::dropZoneToolbarBadgeVisibilityChanged},
        {[&] { settings.setShowWorkspaceSidebarSection(true); }, AppNotification::sidebarVisibilityChanged},
        {[&] { settings.setShowWorkspaceSetSidebarSection(false); }, AppNotification::sidebarVisibilityChanged},
        {[&] { settings.setShowWorkspaceSetItemCount(true); }, AppNotification::sidebarVisibilityChanged},
    };
    for (const auto &c : cases) {
        QObject context;
        int count = 0;
        NotificationCenter::shared().addObserver(c.name, &context, [&](const Notification &) { ++count; });
        c.set();
        EXPECT_EQ(count, 1) << c.name.toStdString();
    }
    observe(AppNotification::sidebarVisibilityChanged);
    settings.setSidebarItemHidden(trash, true);
    settings.moveSidebarFavorite(0, 2);
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(SettingsTest, SidebarOrdersMergeWithTheBuiltInOrder)
{
    defaults.setValue("sidebarFavoriteOrder", QStringList{"music", "trash", "desktop", "music", "bogus"});
    EXPECT_EQ(settings.sidebarFavoriteOrder(),
              (QList<SystemSidebarItemID>{music, desktop, documents, downloads, pictures, movies}));
    defaults.setValue("sidebarFavoriteOrder", QVariantList{"music", 3});
    EXPECT_EQ(settings.sidebarFavoriteOrder(), Settings::builtInFavoriteOrder());
    defaults.setValue("sidebarSectionOrder", QStringList{"network", "favorites"});
    EXPECT_EQ(settings.sidebarSectionOrder(), (QStringList{"network", "favorites", "workspaces", "locations"}));
    EXPECT_EQ(settings.sidebarLocationOrder(), Settings::builtInLocationOrder());

    settings.setSidebarLocationOrder({trash, desktop});
    EXPECT_EQ(defaults.stringArrayForKey("sidebarLocationOrder"),
              (QStringList{"trash", "computer", "home", "applications", "icloud_drive"}));
}

TEST_F(SettingsTest, MovingSidebarItems)
{
    const struct
    {
        qint64 from;
        qint64 to;
        QList<SystemSidebarItemID> expected;
    } cases[] = {
        {0, 6, {documents, downloads, pictures, music, movies, desktop}},
        {0, 7, Settings::builtInFavoriteOrder()},
        {-1, 0, Settings::builtInFavoriteOrder()},
        {6, 0, Settings::builtInFavoriteOrder()},
        {5, 0, {movies, desktop, documents, downloads, pictures, music}},
        {1, 3, {desktop, downloads, documents, pictures, music, movies}},
        {2, 2, Settings::builtInFavoriteOrder()},
    };
    for (const auto &c : cases) {
        defaults.remove("sidebarFavoriteOrder");
        settings.moveSidebarFavorite(c.from, c.to);
        EXPECT_EQ(settings.sidebarFavoriteOrder(), c.expected) << c.from << " to " << c.to;
    }
    settings.moveSidebarLocation(4, 0);
    EXPECT_EQ(settings.sidebarLocationOrder().first(), trash);
}

TEST_F(SettingsTest, HiddenSidebarItems)
{
    settings.setSidebarItemHidden(trash, true);
    settings.setSidebarItemHidden(iCloudDrive, true);
    settings.setSidebarItemHidden(trash, true);
    EXPECT_EQ(settings.hiddenSidebarItems(), (QSet<QString>{"trash", "icloud_drive"}));
    settings.setSidebarItemHidden(trash, false);
    EXPECT_TRUE(settings.isSidebarItemVisible(trash));
    EXPECT_FALSE(settings.isSidebarItemVisible(iCloudDrive));
}

TEST_F(SettingsTest, RecentFoldersKeepNineAndShowOnlyExistingFolders)
{
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(tree.folder(QStringLiteral("recent/%1").arg(i)));
    settings.setRecentFolderPaths(twelve);
    EXPECT_EQ(defaults.stringArrayForKey("recentFolderPaths"), twelve.mid(0, 9));

    QStringList stored{twelve[0], tree.path("gone"), tree.file("a file"), twelve[1]};
    settings.setRecentFolderPaths(stored);
    EXPECT_EQ(settings.recentFolderPaths(), (QStringList{twelve[0], twelve[1]}));
    EXPECT_EQ(defaults.stringArrayForKey("recentFolderPaths"), stored);
}

TEST_F(SettingsTest, RecordsFallBackAndFlush)
{
    EXPECT_EQ(settings.fileTemplates(), FileTemplate::builtIns());
    defaults.setValue("fileTemplates", QByteArray("[]"));
    EXPECT_TRUE(settings.fileTemplates().isEmpty());
    defaults.setValue("fileTemplates", QByteArray(R"([{"name":"a","fileExtension":"txt"}])"));
    EXPECT_EQ(settings.fileTemplates(), FileTemplate::builtIns());
    defaults.setValue("fileTemplates", QStringLiteral("[]"));
    EXPECT_EQ(settings.fileTemplates(), FileTemplate::builtIns()) << "a text is not data";

    defaults.setValue("windowState", QByteArray("{}"));
    EXPECT_EQ(settings.windowState(), WindowState::builtIn());
    defaults.setValue("lastResizedWindowSize", QByteArray("{"));
    EXPECT_FALSE(settings.lastResizedWindowSize());

    WindowState state = WindowState::builtIn();
    state.sidebarWidth = std::numeric_limits<double>::quiet_NaN();
    settings.setWindowState(state);
    EXPECT_EQ(defaults.dataForKey("windowState"), QByteArray("{}")) << "an unencodable value stores nothing";

    // Record setters save at once, without waiting for the event loop; the writer writes them.
    settings.setLastResizedWindowSize(WindowSize{800, 600});
    EXPECT_TRUE(waitUntil([&] {
        return UserDefaults(defaultsPath()).dataForKey("lastResizedWindowSize") == *(WindowSize{800, 600}.encode());
    }));
    settings.setLastResizedWindowSize(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return !UserDefaults(defaultsPath()).contains("lastResizedWindowSize"); }));
}

TEST_F(SettingsTest, AppearanceIsStoredAndApplied)
{
    QList<AppAppearance> applied;
    settings.setAppearanceApplier([&](AppAppearance a) { applied.append(a); });
    settings.setAppAppearance(AppAppearance::dark);
    EXPECT_EQ(defaults.stringForKey("appAppearance"), "dark");
    EXPECT_EQ(applied, QList<AppAppearance>{AppAppearance::dark});
    EXPECT_EQ(loadAppAppearance(defaults), AppAppearance::dark);
    defaults.setValue("appAppearance", "Dark");
    EXPECT_EQ(loadAppAppearance(defaults), AppAppearance::automatic);
    settings.setAppAppearance(AppAppearance::automatic);
    EXPECT_EQ(defaults.stringForKey("appAppearance"), "auto");
}

TEST_F(SettingsTest, EverySettingSurvivesANewDefaultsInstance)
{
    const QString folder = tree.folder("recent");
    InitialPaneSettings panes = InitialPaneSettings::makeDefault();
    panes.bottom.isVisible = true;
    panes.left.mode = InitialPaneMode::dropZone;
    WindowState state = WindowState::builtIn();
    state.windowFrame["x"] = 12.5;
    const QList<FileTemplate> templates{{"Notes", "md", "# %1 title\n"}};

    settings.setShowDevelopmentSupport(false);
    settings.setShowErrorToasts(false);
    settings.setShowCompletionToasts(false);
    settings.setCompletionNotificationThreshold(CompletionNotificationThreshold::oneMinute);
    settings.setNotificationFolderDestination(NotificationFolderDestination::newWindow);
    settings.setAppLanguage(AppLanguage::japanese);
    settings.setAppAppearance(AppAppearance::light);
    settings.setWindowState(state);
    settings.setLastResizedWindowSize(WindowSize{1024.5, 768});
    settings.setInitialPaneSettings(panes);
    settings.setDropZoneCleanupMode(DropZoneCleanupMode::safePutBack);
    settings.setSidebarItemHidden(music, true);
    settings.setSidebarFavoriteOrder({movies});
    settings.setSidebarLocationOrder({home});
    settings.setSidebarSectionOrder({"locations"});
    settings.setFileTemplates(templates);
    settings.setSearchInRightPane(false);
    settings.setEnterKeyBehavior(EnterKeyBehavior::nextRow);
    settings.setWorkspaceSingleClickBehavior(WorkspaceExpansionBehavior::none);
    settings.setWorkspaceDoubleClickBehavior(WorkspaceExpansionBehavior::replaceCurrentTab);
    settings.setShowStatusBar(true);
    settings.setShowPaneHeader(false);
    settings.setShowDropZoneToolbarBadgeCount(false);
    settings.setAlwaysShowWorkspaceTabBar(true);
    settings.setGlobalIconDisplaySize(100.5);
    settings.setRecentFolderPaths({folder});
    settings.setShowWorkspaceSidebarSection(false);
    settings.setShowWorkspaceSetSidebarSection(false);
    settings.setShowWorkspaceSetItemCount(false);
    ASSERT_TRUE(defaults.flush());

    UserDefaults reread(defaultsPath());
    const Settings r(reread);
    EXPECT_FALSE(r.showDevelopmentSupport());
    EXPECT_FALSE(r.showErrorToasts());
    EXPECT_FALSE(r.showCompletionToasts());
    EXPECT_EQ(r.completionNotificationThreshold(), CompletionNotificationThreshold::oneMinute);
    EXPECT_EQ(r.notificationFolderDestination(), NotificationFolderDestination::newWindow);
    EXPECT_EQ(r.appLanguage(), AppLanguage::japanese);
    EXPECT_EQ(loadAppAppearance(reread), AppAppearance::light);
    EXPECT_EQ(r.windowState(), state);
    EXPECT_EQ(r.lastResizedWindowSize(), (WindowSize{1024.5, 768}));
    EXPECT_EQ(r.initialPaneSettings(), panes);
    EXPECT_EQ(r.dropZoneCleanupMode(), DropZoneCleanupMode::safePutBack);
    EXPECT_FALSE(r.isSidebarItemVisible(music));
    EXPECT_EQ(r.sidebarFavoriteOrder().first(), movies);
    EXPECT_EQ(r.sidebarLocationOrder().first(), home);
    EXPECT_EQ(r.sidebarSectionOrder().first(), "locations");
    EXPECT_EQ(r.fileTemplates(), templates);
    EXPECT_FALSE(r.searchInRightPane());
    EXPECT_EQ(r.enterKeyBehavior(), EnterKeyBehavior::nextRow);
    EXPECT_EQ(r.workspaceSingleClickBehavior(), WorkspaceExpansionBehavior::none);
    EXPECT_EQ(r.workspaceDoubleClickBehavior(), WorkspaceExpansionBehavior::replaceCurrentTab);
    EXPECT_TRUE(r.showStatusBar());
    EXPECT_FALSE(r.showPaneHeader());
    EXPECT_FALSE(r.showDropZoneToolbarBadgeCount());
    EXPECT_TRUE(r.alwaysShowWorkspaceTabBar());
    EXPECT_DOUBLE_EQ(r.globalIconDisplaySize(), 100.5);
    EXPECT_EQ(r.recentFolderPaths(), QStringList{folder});
    EXPECT_FALSE(r.showWorkspaceSidebarSection());
    EXPECT_FALSE(r.showWorkspaceSetSidebarSection());
    EXPECT_FALSE(r.showWorkspaceSetItemCount());
}

} // namespace
