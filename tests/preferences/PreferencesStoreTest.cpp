#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "preferences/FolderChooser.h"
#include "preferences/PreferencesStore.h"
#include "support/EventLoop.h"
#include "support/FreshStoredDefaults.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Answers the store's folder questions with what the test chose; nothing means Cancel.
class ScriptedFolderChooser final : public FolderChooser
{
public:
    std::optional<QUrl> answer;
    QStringList messages;

    std::optional<QUrl> chooseFolder(const QString &message) override
    {
        messages.append(message);
        return answer;
    }
};

// Every case starts from, and leaves, fresh shared settings, also when the whole program runs as
// one process.
class PreferencesStoreTest : public testing::Test
{
protected:
    FreshStoredDefaults freshDefaults;
    UserDefaults &defaults() { return UserDefaults::shared(); }
    Settings &settings() { return Settings::shared(); }

    // Counts the posts of name on the shared centre from now on.
    int &count(const QString &name)
    {
        int &counter = posts[name];
        NotificationCenter::shared().addObserver(name, &observer, [&counter](const Notification &) { ++counter; });
        return counter;
    }

    static WorkspaceSnapshot workspaceWithoutTabs(const QString &id)
    {
        WorkspaceSnapshot w;
        w.id = id;
        w.name = id;
        w.leftPane.directoryPath = QStringLiteral("/tmp");
        w.rightPane.directoryPath = QStringLiteral("/usr");
        w.createdAt = QDateTime::currentDateTimeUtc();
        w.updatedAt = w.createdAt;
        return w;
    }

    QObject observer;
    std::map<QString, int> posts;
};

TEST_F(PreferencesStoreTest, ReadsStoredValuesAsTheirReadersDo)
{
    struct Case
    {
        const char *name;
        QString key;
        QVariant stored; // invalid: missing
        std::function<QVariant(const PreferencesStore &)> read;
        QVariant expected;
    };
    auto enter = [](const PreferencesStore &s) { return QVariant(rawValue(s.enterKeyBehavior())); };
    auto destination = [](const PreferencesStore &s) { return QVariant(rawValue(s.notificationFolderDestination())); };
    const Case cases[] = {
        {"Return key 4", "enterKeyBehavior", qint64(4), enter, rawValue(EnterKeyBehavior::rename)},
        {"Return key 99", "enterKeyBehavior", qint64(99), enter, rawValue(EnterKeyBehavior::rename)},
        {"Return key -1", "enterKeyBehavior", qint64(-1), enter, rawValue(EnterKeyBehavior::rename)},
        {"Return key 2", "enterKeyBehavior", qint64(2), enter, rawValue(EnterKeyBehavior::nextRow)},
        {"Return key missing", "enterKeyBehavior", QVariant(), enter, rawValue(EnterKeyBehavior::rename)},
        {"destination missing", "notificationFolderDestination", QVariant(), destination, "existing"},
        {"destination in other case", "notificationFolderDestination", "NewWindow", destination, "existing"},
        {"destination new window", "notificationFolderDestination", "newWindow", destination, "newWindow"},
    };
    for (const Case &c : cases) {
        defaults().setValue(c.key, c.stored);
        PreferencesStore store;
        EXPECT_EQ(c.read(store), c.expected) << c.name;
    }
}

TEST_F(PreferencesStoreTest, ReloadClampsTheSelectedTemplate)
{
    struct Case
    {
        const char *name;
        std::optional<int> selected;
        int remaining;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"index 3, none left", 3, 0, std::nullopt},
        {"index 3, two left", 3, 2, 1},
        {"index 0, one left", 0, 1, 0},
        {"none stays none", std::nullopt, 2, std::nullopt},
    };
    const FileTemplate entry{QStringLiteral("T"), QStringLiteral("txt"), QString()};
    for (const Case &c : cases) {
        settings().setFileTemplates(QList<FileTemplate>(5, entry));
        PreferencesStore store;
        store.setSelectedTemplateIndex(c.selected);
        settings().setFileTemplates(QList<FileTemplate>(c.remaining, entry));
        QSignalSpy indexChanges(&store, &PreferencesStore::selectedTemplateIndexChanged);
        store.reload();
        EXPECT_EQ(store.selectedTemplateIndex(), c.expected) << c.name;
        // An index that needs no clamping is not even reassigned.
        EXPECT_EQ(indexChanges.count(), c.selected == c.expected ? 0 : 1) << c.name;
    }
}

TEST_F(PreferencesStoreTest, LoadingRewritesWorkspacesThatNeedNormalisingWithoutAPost)
{
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    ASSERT_TRUE(library.saveWorkspaces({workspaceWithoutTabs(QStringLiteral("a"))}, library.workspacesKey));
    const int &libraryPosts = count(AppNotification::workspaceLibraryDidChange);

    PreferencesStore first;
    ASSERT_EQ(first.workspaces().size(), 1);
    const auto stored = library.loadWorkspaces(library.workspacesKey);
    ASSERT_TRUE(stored && stored->size() == 1);
    ASSERT_TRUE(stored->first().leftPaneTabs.has_value()) << "the normalised list was written back";
    const QString tabID = stored->first().leftPaneTabs->first().id;

    PreferencesStore second;
    drainEvents();
    EXPECT_EQ(second.workspaces().first().leftPaneTabs->first().id, tabID) << "no new tab the second time";
    EXPECT_EQ(libraryPosts, 0);
    EXPECT_EQ(first.isReloadScheduled(), false);
}

TEST_F(PreferencesStoreTest, ABurstOfNotificationsReloadsOnce)
{
    PreferencesStore store;
    QSignalSpy reloads(&store, &PreferencesStore::workspacesChanged);
    NotificationCenter &center = NotificationCenter::shared();
    center.post(AppNotification::sidebarVisibilityChanged);
    center.post(QStringLiteral("favoritesDidChange"));
    center.post(AppNotification::workspaceLibraryDidChange);
    EXPECT_TRUE(store.isReloadScheduled());
    EXPECT_EQ(reloads.count(), 0) << "the reload waits for a later turn";
    drainEvents();
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_FALSE(store.isReloadScheduled());

    center.post(AppNotification::workspaceLibraryDidChange);
    drainEvents();
    EXPECT_EQ(reloads.count(), 2) << "the next turn's post reloads again";
}

TEST_F(PreferencesStoreTest, DevelopmentSupportIsCopiedAtOnceWithoutAReload)
{
    PreferencesStore store;
    ASSERT_TRUE(store.showDevelopmentSupport());
    QSignalSpy reloads(&store, &PreferencesStore::workspacesChanged);
    settings().setShowDevelopmentSupport(false); // posts developmentSupportVisibilityChanged
    EXPECT_FALSE(store.showDevelopmentSupport());
    drainEvents();
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_FALSE(store.isReloadScheduled());
}

TEST_F(PreferencesStoreTest, ReloadLeavesPageStateDraftsAndNotificationSettingsAlone)
{
    PreferencesStore store;
    store.setSelectedTab(PreferencesTab::notifications);
    store.setAlertMessage(PreferencesStore::AlertMessage{QUuid::createUuid(), QStringLiteral("refused")});
    WorkspaceSnapshot draft = workspaceWithoutTabs(QStringLiteral("d"));
    store.setEditingWorkspace(draft);
    store.setEditingWorkspaceTabIndex(2);
    store.setOriginalEditingWorkspace(draft);
    store.setSelectedWorkspaceTreeItemID(QStringLiteral("ws:gone"));

    settings().setShowErrorToasts(false);
    settings().setShowCompletionToasts(false);
    settings().setCompletionNotificationThreshold(CompletionNotificationThreshold::oneMinute);
    settings().setNotificationFolderDestination(NotificationFolderDestination::newWindow);
    settings().setSearchInRightPane(false);
    store.reload();

    EXPECT_EQ(store.selectedTab(), PreferencesTab::notifications);
    ASSERT_TRUE(store.alertMessage());
    EXPECT_EQ(store.alertMessage()->text, QStringLiteral("refused"));
    EXPECT_EQ(store.editingWorkspace(), draft);
    EXPECT_EQ(store.editingWorkspaceTabIndex(), 2);
    EXPECT_EQ(store.originalEditingWorkspace(), draft);
    EXPECT_TRUE(store.showErrorToasts());
    EXPECT_TRUE(store.showCompletionToasts());
    EXPECT_EQ(store.completionNotificationThreshold(), CompletionNotificationThreshold::tenSeconds);
    EXPECT_EQ(store.notificationFolderDestination(), NotificationFolderDestination::existing);
    EXPECT_FALSE(store.searchInRightPane()) << "a mirrored setting is re-read";
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), QStringLiteral("ws:gone")) << "kept though the workspace is gone";
    EXPECT_EQ(store.selectedWorkspaceID(), QStringLiteral("gone"));
}

TEST_F(PreferencesStoreTest, TwoStoresMeetOnlyThroughTheNotifications)
{
    PreferencesStore preferences;
    PreferencesStore manager;
    preferences.setSelectedTemplateIndex(1);
    preferences.setShowPaneHeader(false);
    EXPECT_EQ(manager.selectedTemplateIndex(), std::nullopt);
    EXPECT_TRUE(manager.showPaneHeader());

    settings().setShowWorkspaceSetItemCount(false); // posts sidebarVisibilityChanged
    drainEvents();
    EXPECT_FALSE(preferences.showWorkspaceSetItemCount());
    EXPECT_FALSE(manager.showWorkspaceSetItemCount());
}

TEST_F(PreferencesStoreTest, AnEqualAssignmentStillSignals)
{
    PreferencesStore store;
    QSignalSpy tab(&store, &PreferencesStore::selectedTabChanged);
    QSignalSpy any(&store, &PreferencesStore::changed);
    store.setSelectedTab(store.selectedTab());
    store.setShowPaneHeader(store.showPaneHeader());
    EXPECT_EQ(tab.count(), 1);
    EXPECT_EQ(any.count(), 2);
}

TEST_F(PreferencesStoreTest, LanguageAndFolderDestinationWriteTheirKeysAndPostNothing)
{
    PreferencesStore store;
    QSignalSpy any(&store, &PreferencesStore::changed);
    const int &sidebarPosts = count(AppNotification::sidebarVisibilityChanged);
    store.setAppLanguage(AppLanguage::japanese);
    store.setNotificationFolderDestination(NotificationFolderDestination::newWindow);
    EXPECT_EQ(defaults().object(QStringLiteral("appLanguage")), QVariant(QStringLiteral("ja")));
    EXPECT_EQ(defaults().object(QStringLiteral("notificationFolderDestination")), QVariant(QStringLiteral("newWindow")));
    EXPECT_EQ(store.appLanguage(), AppLanguage::japanese);
    EXPECT_EQ(store.notificationFolderDestination(), NotificationFolderDestination::newWindow);
    EXPECT_EQ(any.count(), 2);
    drainEvents();
    EXPECT_EQ(sidebarPosts, 0);
}

TEST_F(PreferencesStoreTest, TreeSelectionIsReadFromTheRowIdentifier)
{
    using Selection = WorkspaceTreeSelection;
    struct Case
    {
        std::optional<QString> identifier;
        std::optional<Selection> selection;
        std::optional<QString> workspaceID;
        std::optional<QString> setID;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"ws:A", Selection::workspace("A"), "A", std::nullopt},
        {"ws:", Selection::workspace(""), "", std::nullopt},
        {"set:S", Selection::workspaceSet("S"), std::nullopt, "S"},
        {"setws:S|X", Selection::workspaceInSet("S", "X"), std::nullopt, std::nullopt},
        {"setws:S|X|Y", Selection::workspaceInSet("S", "X|Y"), std::nullopt, std::nullopt},
        {"setws:S||X", Selection::workspaceInSet("S", "|X"), std::nullopt, std::nullopt},
        {"setws:|S|X", Selection::workspaceInSet("S", "X"), std::nullopt, std::nullopt},
        {"setws:S", std::nullopt, std::nullopt, std::nullopt},
        {"setws:S|", std::nullopt, std::nullopt, std::nullopt},
        {"WS:A", std::nullopt, std::nullopt, std::nullopt},
        {"tab:A", std::nullopt, std::nullopt, std::nullopt},
    };
    PreferencesStore store;
    for (const Case &c : cases) {
        const QString label = c.identifier.value_or(QStringLiteral("(none)"));
        store.setSelectedWorkspaceID(QStringLiteral("stale"));
        store.setSelectedWorkspaceSetID(QStringLiteral("stale"));
        store.setSelectedWorkspaceTreeItemID(c.identifier);
        EXPECT_EQ(store.workspaceTreeSelection(), c.selection) << label.toStdString();
        store.syncSelectedWorkspaceIDs();
        EXPECT_EQ(store.selectedWorkspaceID(), c.workspaceID) << label.toStdString();
        EXPECT_EQ(store.selectedWorkspaceSetID(), c.setID) << label.toStdString();
        if (c.selection) {
            EXPECT_EQ(Selection::parse(c.selection->identifier()), c.selection) << label.toStdString();
        }
    }
}

// Initial panes.

TEST_F(PreferencesStoreTest, OnlyOnePaneStartsAsTheDropZone)
{
    using enum InitialPaneTarget;
    struct Case
    {
        const char *name;
        InitialPaneTarget existing;
        bool bottomVisible;
        InitialPaneTarget target;
        bool accepted;
    };
    const Case cases[] = {
        {"right has it, left asks", right, false, left, false},
        {"right has it, bottom asks", right, true, bottom, false},
        {"hidden bottom has it, left asks", bottom, false, left, false},
        {"the same pane asks again", right, false, right, true},
    };
    for (const Case &c : cases) {
        InitialPaneSettings start = InitialPaneSettings::makeDefault();
        start.bottom.isVisible = c.bottomVisible;
        settings().setInitialPaneSettings(start);
        PreferencesStore store;
        store.setInitialPaneMode(InitialPaneMode::dropZone, c.existing);
        ASSERT_FALSE(store.alertMessage()) << c.name;
        const InitialPaneSettings before = store.initialPaneSettings();
        const InitialPaneMode targetBefore = store.initialPaneMode(c.target);
        QSignalSpy saved(&store, &PreferencesStore::initialPaneSettingsChanged);

        store.setInitialPaneMode(InitialPaneMode::dropZone, c.target);

        EXPECT_EQ(store.initialPaneMode(c.target), c.accepted ? InitialPaneMode::dropZone : targetBefore) << c.name;
        EXPECT_EQ(saved.count(), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(settings().initialPaneSettings(), store.initialPaneSettings()) << c.name;
        EXPECT_EQ(bool(store.alertMessage()), !c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(store.initialPaneSettings(), before) << c.name;
            EXPECT_EQ(store.alertMessage()->text,
                      L10n::format(QStringLiteral("prefs.dropzone.singlePaneOnlyFormat"), {title(c.existing)}))
                << c.name;
        }
    }
}

TEST_F(PreferencesStoreTest, OtherDropZonePaneLooksAtTheOtherPanesInOrder)
{
    PreferencesStore store;
    InitialPaneSettings settings = store.initialPaneSettings();
    settings.right.mode = InitialPaneMode::dropZone;
    settings.bottom.mode = InitialPaneMode::dropZone;
    store.setInitialPaneSettings(settings);
    EXPECT_EQ(store.otherDropZonePane(InitialPaneTarget::left), InitialPaneTarget::right);
    EXPECT_EQ(store.otherDropZonePane(InitialPaneTarget::right), InitialPaneTarget::bottom);
    EXPECT_EQ(store.otherDropZonePane(InitialPaneTarget::bottom), InitialPaneTarget::right);
}

TEST_F(PreferencesStoreTest, ResetPutsTheBuiltInFolderBackAndKeepsTheMode)
{
    PreferencesStore store;
    store.setInitialPaneMode(InitialPaneMode::icon, InitialPaneTarget::right);
    store.setInitialPaneFolderPath(QStringLiteral("/somewhere/else"), InitialPaneTarget::right);
    store.resetInitialPaneFolder(InitialPaneTarget::right);
    EXPECT_EQ(store.initialPaneSettings().right.directoryPath, QDir::homePath() + QStringLiteral("/Downloads"));
    EXPECT_EQ(store.initialPaneSettings().right.mode, InitialPaneMode::icon);
    EXPECT_EQ(settings().initialPaneSettings(), store.initialPaneSettings());
    store.resetInitialPaneFolder(InitialPaneTarget::bottom);
    EXPECT_EQ(store.initialPaneSettings().bottom.directoryPath, QDir::homePath() + QStringLiteral("/Documents"));
    EXPECT_FALSE(store.initialPaneSettings().bottom.isVisible);
}

TEST_F(PreferencesStoreTest, ChoosingAFolderStoresItsPathAndCancelChangesNothing)
{
    ScriptedFolderChooser chooser;
    PreferencesStore store;
    store.setFolderChooser(&chooser);
    const InitialPaneSettings before = store.initialPaneSettings();
    QSignalSpy changes(&store, &PreferencesStore::initialPaneSettingsChanged);

    store.chooseInitialPaneFolder(InitialPaneTarget::left);
    EXPECT_EQ(store.initialPaneSettings(), before);
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(chooser.messages.size(), 1);
    EXPECT_EQ(chooser.messages.first(),
              L10n::format(QStringLiteral("prefs.initialFolder.selectFormat"), {title(InitialPaneTarget::left)}));

    chooser.answer = QUrl::fromLocalFile(QStringLiteral("/srv/shared 100%"));
    store.chooseInitialPaneFolder(InitialPaneTarget::left);
    EXPECT_EQ(store.initialPaneSettings().left.directoryPath, QStringLiteral("/srv/shared 100%"));
    EXPECT_EQ(settings().initialPaneSettings().left.directoryPath, QStringLiteral("/srv/shared 100%"));
}

// File templates.

TEST_F(PreferencesStoreTest, TemplateOperations)
{
    const FileTemplate a{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("1")};
    const FileTemplate b{QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("2")};
    const FileTemplate c{QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("3")};
    using Step = std::function<void(PreferencesStore &)>;
    struct Case
    {
        const char *name;
        QList<FileTemplate> start;
        std::optional<int> selected;
        Step step;
        QList<FileTemplate> expected;
        std::optional<int> expectedSelection;
        int expectedPosts;
    };
    const FileTemplate fresh{L10n::text(QStringLiteral("template.new")), QStringLiteral("txt"), QString()};
    auto update = [](std::optional<QString> name, std::optional<QString> extension, std::optional<QString> content) {
        return Step([=](PreferencesStore &s) { s.updateSelectedTemplate(name, extension, content); });
    };
    const Case cases[] = {
        {"add to three", {a, b, c}, std::nullopt, &PreferencesStore::addTemplate, {a, b, c, fresh}, 3, 1},
        {"remove the middle", {a, b, c}, 1, &PreferencesStore::removeSelectedTemplate, {a, c}, 1, 1},
        {"remove the last", {a, b, c}, 2, &PreferencesStore::removeSelectedTemplate, {a, b}, 1, 1},
        {"remove the only one", {a}, 0, &PreferencesStore::removeSelectedTemplate, {}, std::nullopt, 1},
        {"remove without selection", {a, b}, std::nullopt, &PreferencesStore::removeSelectedTemplate, {a, b},
         std::nullopt, 0},
        {"remove past the end", {a, b}, 5, &PreferencesStore::removeSelectedTemplate, {a, b}, 5, 0},
        {"restore over typed templates", {a, b}, 1, &PreferencesStore::restoreDefaultTemplates,
         FileTemplate::builtIns(), 0, 1},
        {"rename", {a, b}, 1, update(QStringLiteral("Bee"), {}, {}), {a, {"Bee", "b", "2"}}, 1, 1},
        {"one dot dropped", {a}, 0, update({}, QStringLiteral("..md"), {}), {{"A", ".md", "1"}}, 0, 1},
        {"a dot before the stored extension", {{"A", "md", ""}}, 0, update({}, QStringLiteral(".md"), {}),
         {{"A", "md", ""}}, 0, 0},
        {"same values write nothing", {a}, 0, update(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("1")),
         {a}, 0, 0},
        {"empty name and extension kept", {a}, 0, update(QString(), QString(), {}), {{"", "", "1"}}, 0, 1},
        {"slash refused", {a}, 0, update({}, QStringLiteral("tar/gz"), {}), {a}, 0, 0},
        {"NUL refused", {a}, 0, update({}, QStringLiteral("t") + QChar(0) + QStringLiteral("x"), {}), {a}, 0, 0},
        {"line feed refused", {a}, 0, update({}, QStringLiteral("md\n"), {}), {a}, 0, 0},
        {"update without selection", {a}, std::nullopt, update(QStringLiteral("X"), {}, {}), {a}, std::nullopt, 0},
    };
    int &templatePosts = count(AppNotification::fileTemplatesChanged);
    for (const Case &k : cases) {
        settings().setFileTemplates(k.start);
        PreferencesStore store;
        store.setSelectedTemplateIndex(k.selected);
        templatePosts = 0;
        k.step(store);
        EXPECT_EQ(store.fileTemplates(), k.expected) << k.name;
        EXPECT_EQ(settings().fileTemplates(), k.expected) << k.name;
        EXPECT_EQ(store.selectedTemplateIndex(), k.expectedSelection) << k.name;
        EXPECT_EQ(templatePosts, k.expectedPosts) << k.name;
    }
}

TEST_F(PreferencesStoreTest, AnEmptiedTemplateListStaysEmpty)
{
    settings().setFileTemplates({{QStringLiteral("A"), QStringLiteral("a"), QString()}});
    {
        PreferencesStore store;
        store.setSelectedTemplateIndex(0);
        store.removeSelectedTemplate();
    }
    PreferencesStore later;
    EXPECT_TRUE(later.fileTemplates().isEmpty());
}

} // namespace
