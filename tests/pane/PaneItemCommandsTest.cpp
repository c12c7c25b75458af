#include "PaneFixture.h"

#include "column/ColumnTableView.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnPreviewView.h"
#include "column/ColumnViewController.h"
#include "views/ListItemModel.h"

#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/ApplicationCatalog.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/Trash.h"
#include "platform/UndoManager.h"
#include "platform/ui/MenuItemInfo.h"
#include "progress/FileOperationProgressTracker.h"
#include "rename/SmartRenameFolderListing.h"
#include "rename/ui/SmartRenameViewController.h"
#include "rename/ui/SmartRenameWindowController.h"

#include "support/FileOperationsSettled.h"
#include "support/ScratchVolume.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

// A catalog of made-up applications: names by URL, types by file suffix.
class FakeCatalog final : public ApplicationCatalog
{
public:
    QHash<QString, QList<QUrl>> byType;
    QHash<QString, QUrl> defaults;
    QHash<QUrl, QString> names;
    mutable QStringList askedTypes;
    mutable QList<std::pair<QList<QUrl>, QUrl>> opened;

    QList<QUrl> applicationsForType(const QString &type) const override
    {
        askedTypes << type;
        return byType.value(type);
    }
    std::optional<QUrl> defaultApplicationForType(const QString &type) const override
    {
        return defaults.contains(type) ? std::optional(defaults.value(type)) : std::nullopt;
    }
    QList<QUrl> allApplications() const override { return names.keys(); }
    QString displayName(const QUrl &app) const override { return names.value(app); }
    QIcon icon(const QUrl &) const override { return {}; }
    bool openURLs(const QList<QUrl> &urls, const QUrl &app) const override
    {
        opened.append({urls, app});
        return true;
    }
};

QUrl appURL(const char *name)
{
    return QUrl::fromLocalFile(QStringLiteral("/apps/") + QLatin1String(name) + QStringLiteral(".desktop"));
}

class PaneItemCommandsTest : public PaneFixture
{
protected:
    FakeCatalog catalog;
    QList<int> deleteQuestions;
    bool deleteAnswer = true;
    std::function<void()> duringDeleteQuestion;
    QList<std::pair<QUrl, bool>> launches;
    QList<QString> chooserMessages;
    std::optional<QUrl> chooserAnswer;
    std::function<void(std::optional<QUrl>)> pendingChoice;
    QList<QList<QUrl>> shares;
    QList<std::pair<QList<QUrl>, bool>> infoWindows;
    QMenu *poppedMenu = nullptr;
    int beeps = 0;

    void SetUp() override
    {
        tree.file(QStringLiteral("a.txt"), "a");
        tree.file(QStringLiteral("b.txt"), "b");
        tree.folder(QStringLiteral("folder"));
        QDir().mkpath(Trash::homeFilesFolder());
        QDir().mkpath(Trash::homeTrashFolder() + QStringLiteral("/info"));
        Settings::shared().setFileTemplates({});
    }

    void TearDown() override { SmartRenameWindowController::setContentFactory({}); }

    PaneEnvironment commandEnvironment()
    {
        PaneEnvironment env = environment();
        env.deleteSelectedItems = {};
        ItemCommandServices &services = env.itemCommands;
        services.applications = &catalog;
        services.launchFile = [this](const QUrl &url, bool program) {
            launches.append({url, program});
            return DefaultApplicationOpener::Result::opened;
        };
        services.confirmPermanentDelete = [this](int count) {
            deleteQuestions << count;
            if (duringDeleteQuestion)
                duringDeleteQuestion();
            return deleteAnswer;
        };
        services.chooseApplication = [this](QWidget *, const QString &message, std::function<void(std::optional<QUrl>)> done) {
            chooserMessages << message;
            pendingChoice = std::move(done);
        };
        services.showShareMenu = [this](const QList<QUrl> &urls, const QPoint &) { shares << urls; };
        services.showInfoWindows = [this](const QList<QUrl> &urls, bool summary) { infoWindows.append({urls, summary}); };
        services.popUpMenu = [this](QMenu &menu, const QPoint &) { poppedMenu = &menu; };
        services.beep = [this] { ++beeps; };
        return env;
    }

    std::unique_ptr<PaneContainerViewController> makeCommandPane(const QUrl &folder, bool active = true,
                                                                  PaneEnvironment env = {})
    {
        return makePaneIn(folder, env.itemCommands.beep ? std::move(env) : commandEnvironment(), active);
    }

    void select(PaneContainerViewController &pane, const QStringList &relative)
    {
        FileItemList items;
        for (const QString &name : relative) {
            const QUrl wanted = name.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(name) : url(name);
            FileItemPtr item;
            for (const FileItemPtr &each : pane.viewModel()->items())
                if (each->url() == wanted)
                    item = each;
            EXPECT_TRUE(item) << name.toStdString();
            if (item)
                items << item;
        }
        pane.fileViewSelectionDidChange(items);
    }

    static QList<FailedFileInfo> failures() { return FileOperationProgressTracker::shared().failedFiles().value(); }

    // Opens the rows named by folders in the list view's outline, one inside the other, until a
    // row named shown appears; false when a step fails.
    static bool openInOutline(PaneContainerViewController &pane, const QStringList &folders, const QString &shown)
    {
        auto *list = qobject_cast<ListViewController *>(pane.currentViewController());
        if (!list)
            return false;
        const auto rowNamed = [list](const QString &name) {
            for (const QModelIndex &row : list->allRows())
                if (list->itemModel()->itemAt(row)->name() == name)
                    return row;
            return QModelIndex();
        };
        for (const QString &name : folders) {
            if (!waitUntil([&] { return rowNamed(name).isValid(); }))
                return false;
            list->outlineView()->expand(rowNamed(name));
        }
        return waitUntil([&] { return rowNamed(shown).isValid(); });
    }

    // Runs the rename hand-off's timers until the item is selected for editing.
    bool waitForSelection(PaneContainerViewController &pane, const QStringList &names)
    {
        // The retries reload the folder: time moves on only once a listing holding the items has
        // arrived, so a slow machine cannot use them all up before the items are listed.
        return waitUntil([&] {
            const bool listedAll = std::all_of(names.begin(), names.end(),
                                               [&](const QString &name) { return listed(pane, name) != nullptr; });
            if (listedAll && !pane.viewModel()->isLoading())
                time.advance(200);
            return selectedNames(pane) == names;
        });
    }
};

// New items ---------------------------------------------------------------------------------------

TEST_F(PaneItemCommandsTest, NewItemsGoToTheActiveDirectoryOrItsFolderInThePane)
{
    tree.folder(QStringLiteral("gone"));
    tree.folder(QStringLiteral("gone column"));
    auto pane = makeCommandPane(url({}));
    struct Case { const char *name; QUrl current; QUrl active; QUrl expected; };
    const Case cases[] = {
        {"the folder shown", url({}), QUrl(), url({})},
        {"the active directory (columns)", url({}), url(QStringLiteral("folder")), url(QStringLiteral("folder"))},
        {"a file as active directory", url({}), url(QStringLiteral("a.txt")), url({})},
        {"an active directory deleted meanwhile", url({}), url(QStringLiteral("gone column")), url({})},
        // Never the home folder: creating there then fails, naming the folder.
        {"the folder shown deleted meanwhile", url(QStringLiteral("gone")), QUrl(), url(QStringLiteral("gone"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->viewModel()->setCurrentURL(c.current);
        pane->viewModel()->setActiveDirectoryURL(c.active);
        for (const QString &gone : {QStringLiteral("gone"), QStringLiteral("gone column")})
            if (c.current == url(gone) || c.active == url(gone))
                QDir(tree.path(gone)).removeRecursively();
        EXPECT_EQ(pane->targetDirectoryForNewItems(), c.expected);
    }
}

// A pane whose folder was renamed or removed from outside makes nothing anywhere: each new item
// fails with a row naming the folder.
TEST_F(PaneItemCommandsTest, NewItemsInAFolderThatIsGoneFailNamingIt)
{
    tree.folder(QStringLiteral("Projects"));
    auto pane = makeCommandPane(url(QStringLiteral("Projects")));
    owner.activate(pane.get());
    ASSERT_TRUE(QDir(tree.root()).rename(QStringLiteral("Projects"), QStringLiteral("Renamed")));
    const QStringList homeBefore = QDir::home().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const qsizetype before = failures().size();

    pane->createNewFolder();
    ASSERT_TRUE(waitUntil([&] { return failures().size() == before + 1; }));
    pane->createNewFileDefault();
    ASSERT_EQ(failures().size(), before + 2);
    for (const FailedFileInfo &row : failures().mid(before))
        EXPECT_TRUE(row.errorMessage.contains(QStringLiteral("“Projects”"))) << row.errorMessage.toStdString();
    EXPECT_EQ(failures().at(before).operationType, L10n::text(QStringLiteral("menu.newFolder")));
    EXPECT_EQ(FileOperationProgressTracker::shared().results().value().constFirst().outcome, FileOperationOutcome::failed);
    EXPECT_EQ(QDir::home().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), homeBefore);
    EXPECT_EQ(QDir(tree.path(QStringLiteral("Renamed"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
              QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("folder"), QStringLiteral("Renamed")}));
}

TEST_F(PaneItemCommandsTest, ANewFolderBroadcastMakesOneFolderInTheActivePaneAndOpensItsName)
{
    auto active = makeCommandPane(url({}));
    auto other = makeCommandPane(url(QStringLiteral("folder")), false);
    owner.activate(active.get());
    const QString untitled = L10n::text(QStringLiteral("folder.untitled"));
    NotificationCenter::shared().post(AppNotification::newFolderRequested);
    ASSERT_TRUE(waitUntil([&] { return tree.exists(untitled); }));
    EXPECT_TRUE(waitForSelection(*active, {untitled}));
    EXPECT_TRUE(QDir(tree.path(QStringLiteral("folder"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    active->createNewFolder();
    const QString second = untitled + QStringLiteral(" 1");
    ASSERT_TRUE(waitUntil([&] { return tree.exists(second); }));
    EXPECT_TRUE(waitForSelection(*active, {second}));
}

// In column view the new folder is selected in its parent's column with its own column beside
// it, and its name opens for editing as soon as the columns are read again (no listing retries).
TEST_F(PaneItemCommandsTest, NewFolderInColumnViewRenamesInItsColumn)
{
    auto pane = makeCommandPane(url({}));
    owner.activate(pane.get());
    pane->viewModel()->changeViewMode(ViewMode::column);
    ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == ViewMode::column; }));
    auto *columns = qobject_cast<ColumnViewController *>(pane->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !columns->columnViews().isEmpty(); }));

    pane->createNewFolder();
    const QString untitled = L10n::text(QStringLiteral("folder.untitled"));
    ASSERT_TRUE(waitUntil([&] { return columns->columnViews().constFirst()->isEditingName(); }));
    EXPECT_TRUE(tree.exists(untitled));
    EXPECT_EQ(columns->columnViews().size(), 2) << "the new folder's column opened beside it";
    EXPECT_EQ(columns->columnURLs().value(1), url(untitled));
}

TEST_F(PaneItemCommandsTest, NewFilesFromTemplates)
{
    Settings::shared().setFileTemplates({{QStringLiteral("Markdown"), QStringLiteral(" .md. "), QStringLiteral("# Title\n")},
                                         {QStringLiteral("Plain"), QStringLiteral(" . "), QStringLiteral("")}});
    auto pane = makeCommandPane(url({}));
    const QString base = L10n::text(QStringLiteral("file.newBaseName"));
    QAction entry;
    MenuItemInfo::setTag(&entry, 0);
    pane->createNewFileFromTemplate(&entry);
    EXPECT_EQ(tree.read(base + QStringLiteral(".md")), QByteArray("# Title\n"));
    EXPECT_TRUE(waitForSelection(*pane, {base + QStringLiteral(".md")}));
    MenuItemInfo::setTag(&entry, 1);
    pane->createNewFileFromTemplate(&entry);
    EXPECT_TRUE(tree.exists(base));
    const int files = int(QDir(tree.root()).entryList(QDir::Files).size());
    for (int tag : {-1, 2}) {
        MenuItemInfo::setTag(&entry, tag);
        pane->createNewFileFromTemplate(&entry);
    }
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::Files).size(), files);

    // The toolbar's menu lists the templates by their index.
    pane->showNewFileMenu(nullptr);
    ASSERT_NE(poppedMenu, nullptr);
    ASSERT_EQ(poppedMenu->actions().size(), 2);
    EXPECT_EQ(poppedMenu->actions().at(1)->text(), QStringLiteral("Plain"));
    EXPECT_EQ(MenuItemInfo::tag(poppedMenu->actions().at(1)), 1);
}

TEST_F(PaneItemCommandsTest, TheToolbarMenuMakesATextFileAtOnceWithoutTemplatesAndBeepsInTheTrash)
{
    auto pane = makeCommandPane(url({}));
    pane->showNewFileMenu(nullptr);
    EXPECT_EQ(poppedMenu, nullptr);
    EXPECT_TRUE(tree.exists(L10n::text(QStringLiteral("file.newBaseName")) + QStringLiteral(".txt")));

    tree.file(QStringLiteral("t"));
    auto trash = makeCommandPane(QUrl::fromLocalFile(Trash::homeFilesFolder()));
    trash->showNewFileMenu(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(QDir(Trash::homeFilesFolder()).isEmpty());
}

TEST_F(PaneItemCommandsTest, ANewFileThatCannotBeWrittenIsOneFailedRowAndNoRename)
{
    ScratchVolume volume;
    REQUIRE_SCRATCH_VOLUME(volume);
    ASSERT_TRUE(volume.makeReadOnly());
    auto pane = makeCommandPane(QUrl::fromLocalFile(volume.path()));
    const qsizetype before = failures().size();
    pane->createNewFileDefault();
    ASSERT_EQ(failures().size(), before + 1);
    const FailedFileInfo row = failures().constLast();
    EXPECT_FALSE(row.canRetry);
    EXPECT_EQ(row.operationType, L10n::text(QStringLiteral("menu.newFile")));
    EXPECT_FALSE(row.errorMessage.isEmpty());
    const FileOperationResult result = FileOperationProgressTracker::shared().results().value().constFirst();
    EXPECT_EQ(result.outcome, FileOperationOutcome::failed);
    time.advance(5000);
    EXPECT_TRUE(selectedNames(*pane).isEmpty());
}

// Trash and deletion ------------------------------------------------------------------------------

TEST_F(PaneItemCommandsTest, TheTrashByWholeComponents)
{
    const QString trash = Trash::homeFilesFolder();
    QDir().mkpath(trash + QStringLiteral("/sub"));
    QDir().mkpath(trash + QStringLiteral("2"));
    auto pane = makeCommandPane(url({}));
    struct Case { QString folder; bool trash; };
    for (const Case &c : {Case{trash, true}, Case{trash + QStringLiteral("/sub"), true},
                          Case{trash + QStringLiteral("2"), false}, Case{tree.root(), false}}) {
        pane->viewModel()->setCurrentURL(QUrl::fromLocalFile(c.folder));
        EXPECT_EQ(pane->isShowingTrash(), c.trash) << c.folder.toStdString();
    }
}

TEST_F(PaneItemCommandsTest, DeleteMovesToTheTrashInTheActivePaneOnly)
{
    auto active = makeCommandPane(url({}));
    auto other = makeCommandPane(url({}), false);
    owner.activate(active.get());
    select(*other, {QStringLiteral("b.txt")});
    owner.activate(active.get());
    select(*active, {QStringLiteral("a.txt")});
    QObject context;
    QList<qsizetype> postedCounts;
    NotificationCenter::shared().addObserver(AppNotification::fileSelectionChanged, &context, [&](const Notification &note) {
        if (note.sender() == active->viewModel())
            postedCounts << note.userInfo.value(AppNotification::Key::selectedItems).value<FileItemSet>().size();
    });
    NotificationCenter::shared().post(AppNotification::deleteRequested);
    ASSERT_TRUE(waitUntil([&] { return !tree.exists(QStringLiteral("a.txt")); }));
    EXPECT_TRUE(tree.exists(QStringLiteral("b.txt")));
    EXPECT_TRUE(QFile::exists(Trash::homeFilesFolder() + QStringLiteral("/a.txt")));
    ASSERT_TRUE(waitUntil([&] { return !postedCounts.isEmpty(); }));
    EXPECT_EQ(postedCounts.constLast(), 0);
    EXPECT_TRUE(active->viewModel()->selectedItems().isEmpty());
    EXPECT_TRUE(deleteQuestions.isEmpty());
}

TEST_F(PaneItemCommandsTest, DeleteInTheTrashAsksAndLeavesNoRecords)
{
    const QString trashFiles = Trash::homeFilesFolder();
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")})
        ASSERT_TRUE(Trash::moveToTrash(QFile::encodeName(tree.path(name))).trashedPath);
    const QString info = Trash::homeTrashFolder() + QStringLiteral("/info");
    ASSERT_EQ(QDir(info).entryList(QDir::Files).size(), 2);
    auto pane = makeCommandPane(QUrl::fromLocalFile(trashFiles));

    pane->deleteSelectedItems(); // nothing selected: nothing asked
    EXPECT_TRUE(deleteQuestions.isEmpty());

    select(*pane, {trashFiles + QStringLiteral("/a.txt"), trashFiles + QStringLiteral("/b.txt")});
    deleteAnswer = false;
    pane->deleteSelectedItems();
    EXPECT_EQ(deleteQuestions, QList<int>{2});
    drainEvents();
    EXPECT_EQ(QDir(trashFiles).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(selectedNames(*pane).size(), 2);

    deleteAnswer = true;
    pane->deleteSelectedItems();
    ASSERT_TRUE(waitUntil([&] { return QDir(trashFiles).entryList(QDir::Files).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return QDir(info).entryList(QDir::Files).isEmpty(); })) << "no .trashinfo left";
    ASSERT_TRUE(waitUntil([&] { return selectedNames(*pane).isEmpty(); }));
}

// In the Trash, the view's own delete keys ask to delete for good in every view: Move to Trash
// refuses what already lies in a Trash, so the icon view, which trashes its selection itself
// elsewhere, must leave them to the pane there.
TEST_F(PaneItemCommandsTest, TheDeleteKeysAskToDeleteForGoodInTheTrashInEveryView)
{
    const QString trashFiles = Trash::homeFilesFolder();
    ASSERT_TRUE(Trash::moveToTrash(QFile::encodeName(tree.path(QStringLiteral("a.txt")))).trashedPath);
    const QString trashed = trashFiles + QStringLiteral("/a.txt");
    auto pane = makeCommandPane(QUrl::fromLocalFile(trashFiles));
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    deleteAnswer = false;
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Delete, Qt::NoModifier},
                                                             {Qt::Key_Backspace, Qt::ControlModifier}};
    for (ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        pane->viewModel()->changeViewMode(mode);
        ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == mode; }));
        for (const auto &[key, modifiers] : keys) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", key " << key);
            deleteQuestions.clear();
            pane->selectURLsInCurrentView({QUrl::fromLocalFile(trashed)}, true, false);
            ASSERT_TRUE(waitUntil([&] {
                return selectedNames(*pane) == QStringList{QStringLiteral("a.txt")} && pane->isFileViewFocused();
            }));
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            ASSERT_TRUE(waitUntil([&] { return !deleteQuestions.isEmpty(); }));
            EXPECT_EQ(deleteQuestions, QList<int>{1});
            drainEvents();
            EXPECT_TRUE(QFileInfo::exists(trashed));
            EXPECT_TRUE(failures().isEmpty());
        }
    }
}

// In the Trash, Delete removes for good only what lies in the Trash. The rows under a link in the
// Trash (in the list's open outline, in the link's column) name the link's live target: with only
// such a row selected nothing is asked and the Delete beeps; selected with the folder that holds
// the link, in either order, the folder goes, the question counts it alone, and the file stays
// with its bytes and has a failure row of its own.
TEST_F(PaneItemCommandsTest, DeleteInTheTrashLeavesTheFilesARowUnderALinkNames)
{
    const QString trashFiles = Trash::homeFilesFolder();
    const QString far = tree.file(QStringLiteral("Outside/far.txt"), "far");
    const QString folder = trashFiles + QStringLiteral("/Folder");
    const QString link = folder + QStringLiteral("/outabs");
    const auto listReveal = [&](PaneContainerViewController &pane) {
        return openInOutline(pane, {QStringLiteral("Folder"), QStringLiteral("outabs")}, QStringLiteral("far.txt"))
               && pane.fileView()->trySelectItems({QUrl::fromLocalFile(far)}, false, true);
    };
    const auto columnReveal = [&](PaneContainerViewController &pane) {
        auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController());
        if (!columns)
            return false;
        const QStringList chain{QStringLiteral("Folder"), QStringLiteral("outabs"), QStringLiteral("far.txt")};
        for (qsizetype level = 0; level < chain.size(); ++level) {
            int row = -1;
            if (!waitUntil([&] {
                    if (columns->columnViews().size() <= level || columns->columnViews()[level]->isListing())
                        return false;
                    const FileItemList &items = columns->columnViews()[level]->itemModel()->items();
                    for (qsizetype i = 0; i < items.size(); ++i)
                        if (items[i]->name() == chain[level])
                            row = int(i);
                    return row >= 0;
                }))
                return false;
            columns->columnViews()[level]->selectRowsExclusively({row});
            drainEvents();
        }
        return true;
    };
    struct Case
    {
        const char *label;
        ViewMode mode;
        bool folderFirst;
    };
    for (const Case &c : {Case{"list outline, folder first", ViewMode::list, true},
                          Case{"list outline, folder last", ViewMode::list, false},
                          Case{"columns, folder first", ViewMode::column, true},
                          Case{"columns, folder last", ViewMode::column, false}}) {
        SCOPED_TRACE(c.label);
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("Outside")), link));
        deleteQuestions.clear();
        beeps = 0;
        const int failuresBefore = int(failures().size());
        auto pane = makeCommandPane(QUrl::fromLocalFile(trashFiles));
        showMode(*pane, c.mode);
        ASSERT_TRUE(c.mode == ViewMode::list ? listReveal(*pane) : columnReveal(*pane));
        ASSERT_TRUE(waitUntil([&] { return selectedNames(*pane) == QStringList{QStringLiteral("far.txt")}; }));

        pane->deleteSelectedItems();
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(deleteQuestions.isEmpty());

        FileItemPtr folderItem;
        for (const FileItemPtr &item : pane->viewModel()->items())
            if (item->name() == QStringLiteral("Folder"))
                folderItem = item;
        ASSERT_TRUE(folderItem);
        const FileItemPtr farItem = pane->viewModel()->selectedItems().items().value(0);
        pane->fileViewSelectionDidChange(c.folderFirst ? FileItemList{folderItem, farItem} : FileItemList{farItem, folderItem});
        pane->deleteSelectedItems();
        EXPECT_EQ(deleteQuestions, QList<int>{1});
        ASSERT_TRUE(waitForFileOperationsToSettle());
        EXPECT_FALSE(QFile::exists(folder));
        EXPECT_EQ(tree.read(QStringLiteral("Outside/far.txt")), "far");
        ASSERT_EQ(failures().size(), failuresBefore + 1);
        EXPECT_EQ(failures().constLast().sourceURL, QUrl::fromLocalFile(far));
        owner.panes.clear();
    }
}

// A removal that is partly refused still shows what it removed, also in folders open in the
// list's outline, which no watcher follows: the pane lists its folder again after the failure,
// keeping the selection by place, so the removed row leaves the outline and the selection and the
// refused one stays selected. In the Trash a row under a link is refused by Delete (it names the
// link's live target, outside the Trash); elsewhere a row under a link into the Trash is refused
// by Move to Trash (nothing goes to the Trash twice).
TEST_F(PaneItemCommandsTest, APartlyRefusedRemovalDropsTheRemovedRowsAndKeepsTheRefusedSelected)
{
    const QString trashFiles = Trash::homeFilesFolder();
    const QString outside = tree.file(QStringLiteral("Outside/o.txt"), "o");
    tree.file(QStringLiteral("F/x.txt"), "x");
    tree.file(QStringLiteral("F/y.txt"), "y");
    ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("Outside")), tree.path(QStringLiteral("L"))));
    for (const QString &name : {QStringLiteral("F"), QStringLiteral("L")})
        ASSERT_TRUE(Trash::moveToTrash(QFile::encodeName(tree.path(name))).trashedPath);
    tree.file(QStringLiteral("T.txt"), "t");
    ASSERT_TRUE(Trash::moveToTrash(QFile::encodeName(tree.path(QStringLiteral("T.txt")))).trashedPath);
    tree.file(QStringLiteral("Work/Sub/s.txt"), "s");
    ASSERT_TRUE(QFile::link(trashFiles, tree.path(QStringLiteral("Work/toTrash"))));
    const QString info = Trash::homeTrashFolder() + QStringLiteral("/info");
    ASSERT_EQ(QDir(info).entryList(QDir::Files).size(), 3);

    struct Case
    {
        const char *label;
        QString folder;
        QStringList open;
        QString removed;
        QString refused;
        int beeps;
    };
    const Case cases[] = {
        {"Delete in the Trash", trashFiles, {QStringLiteral("F"), QStringLiteral("L")}, trashFiles + QStringLiteral("/F/x.txt"),
         outside, 1},
        {"Move to Trash", tree.path(QStringLiteral("Work")), {QStringLiteral("Sub"), QStringLiteral("toTrash")},
         tree.path(QStringLiteral("Work/Sub/s.txt")), trashFiles + QStringLiteral("/T.txt"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        beeps = 0;
        auto pane = makeCommandPane(QUrl::fromLocalFile(c.folder));
        showMode(*pane, ViewMode::list);
        const QString removedName = QFileInfo(c.removed).fileName();
        const QString refusedName = QFileInfo(c.refused).fileName();
        ASSERT_TRUE(openInOutline(*pane, {c.open.first()}, removedName));
        ASSERT_TRUE(openInOutline(*pane, {c.open.last()}, refusedName));
        ASSERT_TRUE(pane->fileView()->trySelectItems({QUrl::fromLocalFile(c.removed), QUrl::fromLocalFile(c.refused)},
                                                     false, true));
        ASSERT_TRUE(waitUntil([&] { return selectedNames(*pane).size() == 2; }));

        pane->deleteSelectedItems();
        ASSERT_TRUE(waitForFileOperationsToSettle());
        EXPECT_FALSE(QFileInfo::exists(c.removed));
        EXPECT_TRUE(QFileInfo::exists(c.refused));
        auto *list = qobject_cast<ListViewController *>(pane->currentViewController());
        ASSERT_NE(list, nullptr);
        const auto shown = [&](const QString &path) {
            const QList<QModelIndex> rows = list->allRows();
            return std::any_of(rows.begin(), rows.end(), [&](const QModelIndex &row) {
                return list->itemModel()->itemAt(row)->url() == QUrl::fromLocalFile(path);
            });
        };
        EXPECT_TRUE(waitUntil([&] {
            return !shown(c.removed) && shown(c.refused) && selectedNames(*pane) == QStringList{refusedName};
        })) << "removed row shown: " << shown(c.removed) << ", selected: " << selectedNames(*pane).join(' ').toStdString();
        drainEvents();
        ASSERT_EQ(selectedNames(*pane), QStringList{refusedName});
        EXPECT_EQ(shownSelection(*pane), QStringList{refusedName});
        EXPECT_EQ(pane->viewModel()->selectedItems().items().value(0)->url().toLocalFile(), c.refused);
        EXPECT_EQ(beeps, c.beeps);
        owner.panes.clear();
    }
    EXPECT_EQ(tree.read(QStringLiteral("Outside/o.txt")), "o");
    EXPECT_TRUE(QFile::exists(trashFiles + QStringLiteral("/F/y.txt")));
    EXPECT_EQ(QDir(info).entryList(QDir::Files).size(), 4) << "the three records, and the one of s.txt";
}

// Outside the Trash nothing of that changes: Delete of a row under a link (the list's open
// outline) moves the link's live target to the Trash, as any item, and Undo brings it back.
TEST_F(PaneItemCommandsTest, OutsideTheTrashDeleteOfARowUnderALinkTrashesItsTarget)
{
    const QString far = tree.file(QStringLiteral("Outside/far.txt"), "far");
    tree.folder(QStringLiteral("Linked"));
    ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("Outside")), tree.path(QStringLiteral("Linked/outabs"))));
    auto pane = makeCommandPane(url(QStringLiteral("Linked")));
    ASSERT_TRUE(openInOutline(*pane, {QStringLiteral("outabs")}, QStringLiteral("far.txt")));
    ASSERT_TRUE(pane->fileView()->trySelectItems({QUrl::fromLocalFile(far)}, false, true));
    ASSERT_TRUE(waitUntil([&] { return selectedNames(*pane) == QStringList{QStringLiteral("far.txt")}; }));

    pane->deleteSelectedItems();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(Trash::homeFilesFolder() + QStringLiteral("/far.txt")); }));
    EXPECT_FALSE(QFile::exists(far));
    EXPECT_TRUE(deleteQuestions.isEmpty());
    ASSERT_TRUE(waitForFileOperationsToSettle());
    FileOperationManager::shared().undoManager().undo();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(far); }));
    EXPECT_EQ(tree.read(QStringLiteral("Outside/far.txt")), "far");
}

TEST_F(PaneItemCommandsTest, EmptyTrashDeletesOnlyWhatItListed)
{
    auto pane = makeCommandPane(QUrl::fromLocalFile(Trash::homeFilesFolder()));
    pane->emptyTrashFromCurrentFolder();
    EXPECT_EQ(beeps, 1) << "an empty Trash only beeps";
    EXPECT_TRUE(deleteQuestions.isEmpty());

    ASSERT_TRUE(Trash::moveToTrash(QFile::encodeName(tree.path(QStringLiteral("a.txt")))).trashedPath);
    QFile hidden(Trash::homeFilesFolder() + QStringLiteral("/.hidden"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    // Trashed while the question is up: not part of what was listed.
    duringDeleteQuestion = [&] {
        ASSERT_TRUE(Trash::moveToTrash(QFile::encodeName(tree.path(QStringLiteral("b.txt")))).trashedPath);
    };
    pane->emptyTrashFromCurrentFolder();
    EXPECT_EQ(deleteQuestions, QList<int>{2});
    // An item's record goes after the item: the deletion has reported back before the records
    // are looked at.
    ASSERT_TRUE(waitForFileOperationsToSettle());
    EXPECT_FALSE(QFile::exists(Trash::homeFilesFolder() + QStringLiteral("/a.txt")));
    EXPECT_FALSE(hidden.exists());
    EXPECT_TRUE(QFile::exists(Trash::homeFilesFolder() + QStringLiteral("/b.txt")));
    EXPECT_EQ(QDir(Trash::homeTrashFolder() + QStringLiteral("/info")).entryList(QDir::Files),
              QStringList{QStringLiteral("b.txt.trashinfo")});
}

TEST_F(PaneItemCommandsTest, TrashingFromTheDropZoneForgetsTheOrigins)
{
    tree.file(QStringLiteral("DropZone/one.txt"));
    tree.file(QStringLiteral("DropZone/two.txt"));
    tree.file(QStringLiteral("DropZone/kept.txt"));
    DropZoneManager dropZone(tree.path(QStringLiteral("DropZone")));
    DropZoneManager::Metadata metadata;
    for (const QString &name : {QStringLiteral("one.txt"), QStringLiteral("two.txt"), QStringLiteral("kept.txt")})
        metadata.files.insert(name, {tree.root(), QDateTime::currentDateTime(), DropZoneManager::FileOperation::Move});
    dropZone.setMetadata(metadata);
    ASSERT_TRUE(dropZone.saveMetadata()); // the drop zone reads its record when a pane enters it
    PaneEnvironment env = commandEnvironment();
    env.dropZone = &dropZone;
    auto pane = makeCommandPane(url({}), true, std::move(env));
    ASSERT_TRUE(pane->enterDropZoneMode());
    waitForListing(*pane);
    select(*pane, {QStringLiteral("DropZone/one.txt"), QStringLiteral("DropZone/two.txt")});
    pane->deleteSelectedItems();
    ASSERT_TRUE(waitUntil([&] { return dropZone.metadata().files.size() == 1; }));
    EXPECT_EQ(dropZone.metadata().files.keys(), QStringList{QStringLiteral("kept.txt")});
    DropZoneManager reread(tree.path(QStringLiteral("DropZone")));
    reread.loadMetadata();
    EXPECT_EQ(reread.metadata().files.keys(), QStringList{QStringLiteral("kept.txt")}) << "saved";
}

// Edit commands -----------------------------------------------------------------------------------

TEST_F(PaneItemCommandsTest, EditCommandsAreValidatedForTheActivePane)
{
    tree.folder(QStringLiteral("empty"));
    auto pane = makeCommandPane(url({}));
    auto empty = makeCommandPane(url(QStringLiteral("empty")), false);
    owner.activate(pane.get());
    QGuiApplication::clipboard()->clear();
    FileOperationManager::shared().copyToClipboard({});

    struct Case { const char *name; std::function<void()> setUp; PaneContainerViewController *pane; QString action; bool enabled; };
    const auto selectOne = [&] { select(*pane, {QStringLiteral("a.txt")}); };
    const auto selectTwo = [&] { select(*pane, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}); };
    const auto selectNone = [&] { pane->fileViewSelectionDidChange({}); };
    const auto inactive = [&] {
        selectOne();
        owner.activate(empty.get());
    };
    const auto urlsOnClipboard = [&] {
        auto *data = new QMimeData;
        data->setUrls({url(QStringLiteral("a.txt"))});
        QGuiApplication::clipboard()->setMimeData(data);
    };
    const Case cases[] = {
        {"copy, one selected", selectOne, pane.get(), "copy:", true},
        {"copy, none", selectNone, pane.get(), "copy:", false},
        {"cut, two", selectTwo, pane.get(), "cut:", true},
        {"copy, inactive pane", inactive, pane.get(), "copy:", false},
        {"duplicate, one", selectOne, pane.get(), "duplicate:", true},
        {"duplicate, two", selectTwo, pane.get(), "duplicate:", false},
        {"smart rename, two", selectTwo, pane.get(), "openSmartRename:", true},
        {"smart rename, none", selectNone, pane.get(), "openSmartRename:", false},
        {"select all, listing", selectNone, pane.get(), "selectAll:", true},
        {"select all, empty folder", [&] { owner.activate(empty.get()); }, empty.get(), "selectAll:", false},
        {"paste, nothing", selectNone, pane.get(), "paste:", false},
        {"paste, another program's files", urlsOnClipboard, pane.get(), "paste:", true},
        {"paste, inactive", [&] { urlsOnClipboard(); owner.activate(empty.get()); }, pane.get(), "paste:", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        owner.activate(pane.get());
        QGuiApplication::clipboard()->clear();
        c.setUp();
        EXPECT_EQ(c.pane->canPerformEditCommand(c.action), c.enabled);
        QAction item;
        MenuItemInfo::setActionName(&item, c.action);
        item.setEnabled(!c.enabled);
        EXPECT_EQ(c.pane->validateMenuItem(&item), c.enabled);
        EXPECT_EQ(item.isEnabled(), c.enabled);
    }

    // Other items keep the state they were built with.
    QAction built;
    MenuItemInfo::setActionName(&built, QStringLiteral("putBackAll:"));
    built.setEnabled(false);
    EXPECT_FALSE(pane->validateMenuItem(&built));
    EXPECT_FALSE(pane->validateEditCommand(QStringLiteral("putBackAll:")));
}

TEST_F(PaneItemCommandsTest, UndoAndRedoTitlesNameTheirAction)
{
    auto pane = makeCommandPane(url({}));
    UndoManager &history = FileOperationManager::shared().undoManager();
    history.removeAllActions();
    QAction undo;
    MenuItemInfo::setActionName(&undo, QStringLiteral("undo:"));
    EXPECT_FALSE(pane->validateMenuItem(&undo));
    EXPECT_EQ(undo.text(), L10n::text(QStringLiteral("menu.undo")));

    select(*pane, {QStringLiteral("a.txt")});
    pane->commitInlineRename(listed(*pane, QStringLiteral("a.txt")), QStringLiteral("renamed.txt"));
    EXPECT_TRUE(pane->validateMenuItem(&undo));
    EXPECT_EQ(undo.text(), L10n::format(QStringLiteral("menu.undo.withAction"), {L10n::text(QStringLiteral("menu.rename"))}));
    // Every pane alike, active or not.
    owner.activate(nullptr);
    EXPECT_TRUE(pane->validateMenuItem(&undo));
}

TEST_F(PaneItemCommandsTest, CopyCutAndPasteActInTheActivePaneOnly)
{
    auto pane = makeCommandPane(url({}));
    auto other = makeCommandPane(url(QStringLiteral("folder")), false);
    owner.activate(other.get());
    select(*pane, {QStringLiteral("a.txt")});
    owner.activate(other.get());
    FileOperationManager::shared().copyToClipboard({});
    pane->copy();
    EXPECT_TRUE(FileOperationManager::shared().clipboardURLs().isEmpty()) << "not the active pane";

    owner.activate(pane.get());
    pane->copy();
    EXPECT_EQ(FileOperationManager::shared().clipboardURLs(), QList<QUrl>{url(QStringLiteral("a.txt"))});
    // Paste goes to the active directory: the folder selected deepest in column view.
    tree.folder(QStringLiteral("folder/deeper"));
    owner.activate(other.get());
    other->viewModel()->setActiveDirectoryURL(url(QStringLiteral("folder/deeper")));
    other->paste();
    ASSERT_TRUE(waitUntil([&] { return tree.exists(QStringLiteral("folder/deeper/a.txt")); }));
    EXPECT_TRUE(tree.exists(QStringLiteral("a.txt")));
}

// A paste of two files into a column-view pane selects both, and its preview column follows that
// selection as it follows one made by hand: it showed the first file alone ("1 item", its size).
TEST_F(PaneItemCommandsTest, APasteInTheColumnViewPreviewsWhatItSelects)
{
    tree.file(QStringLiteral("from/p1.txt"), "one");
    tree.file(QStringLiteral("from/p2.txt"), "two");
    auto pane = makeCommandPane(url(QStringLiteral("folder")));
    showMode(*pane, ViewMode::column);
    auto *view = qobject_cast<ColumnViewController *>(pane->currentViewController());
    ASSERT_NE(view, nullptr);
    const auto previewed = [&] {
        QStringList names;
        if (ColumnPreviewView *preview = view->previewView(); preview && !preview->isHidden())
            for (const FileItemPtr &item : preview->currentSelectionItems())
                names << item->name();
        names.sort();
        return names;
    };
    FileOperationManager::shared().copyToClipboard({url(QStringLiteral("from/p1.txt")), url(QStringLiteral("from/p2.txt"))});
    pane->paste();
    const QStringList pasted = {QStringLiteral("p1.txt"), QStringLiteral("p2.txt")};
    ASSERT_TRUE(waitUntil([&] {
        time.advance(100);
        QStringList held = selectedNames(*pane);
        held.sort();
        return held == pasted && drawnSelection(*pane).size() == 2;
    }));
    for (int step = 0; step < 20; ++step) { // the result's selection and its later attempts
        time.advance(100);
        drainEvents();
    }
    EXPECT_TRUE(recordIsDrawn(*pane));
    EXPECT_EQ(previewed(), pasted);
}

TEST_F(PaneItemCommandsTest, DuplicateMakesOneCopyOfTheFirstSelected)
{
    auto pane = makeCommandPane(url({}));
    select(*pane, {QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("folder")});
    pane->duplicate();
    const QString copy = L10n::format(QStringLiteral("common.copyOfFormat"), {QStringLiteral("b")}) + QStringLiteral(".txt");
    ASSERT_TRUE(waitUntil([&] { return tree.exists(copy); }));
    drainEvents();
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(waitForSelection(*pane, {copy}));
}

TEST_F(PaneItemCommandsTest, CopyItemsPutsOnlyFileURLsOnTheClipboard)
{
    auto pane = makeCommandPane(url({}));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    pane->copyItems();
    const QMimeData *cleared = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!cleared || cleared->formats().isEmpty());

    select(*pane, {QStringLiteral("b.txt"), QStringLiteral("a.txt")});
    pane->copyItems();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->urls(), (QList<QUrl>{url(QStringLiteral("b.txt")), url(QStringLiteral("a.txt"))}));
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/uri-list")});
    EXPECT_TRUE(FileOperationManager::shared().clipboardURLs().isEmpty() ||
                FileOperationManager::shared().clipboardOperation() == FileOperationManager::ClipboardOperation::copy);
}

// Folder commands ---------------------------------------------------------------------------------

TEST_F(PaneItemCommandsTest, TheFolderARightClickStandsFor)
{
    tree.folder(QStringLiteral("Tool.app"));
    tree.symlink(QStringLiteral("to-folder"), tree.path(QStringLiteral("folder")));
    tree.symlink(QStringLiteral("to-file"), tree.path(QStringLiteral("a.txt")));
    auto pane = makeCommandPane(url({}));
    struct Case { const char *name; QStringList items; std::optional<QUrl> folder; };
    const Case cases[] = {
        {"empty space", {}, url({})},
        {"a folder", {QStringLiteral("folder")}, url(QStringLiteral("folder"))},
        {"an alias of a folder", {QStringLiteral("to-folder")}, url(QStringLiteral("folder"))},
        {"an alias of a file", {QStringLiteral("to-file")}, std::nullopt},
        {"a package", {QStringLiteral("Tool.app")}, std::nullopt},
        {"a file", {QStringLiteral("a.txt")}, std::nullopt},
        {"two folders", {QStringLiteral("folder"), QStringLiteral("to-folder")}, std::nullopt},
    };
    for (const Case &c : cases) {
        FileItemList items;
        for (const QString &name : c.items)
            items << listed(*pane, name);
        EXPECT_EQ(pane->contextMenuFolderURL(items), c.folder) << c.name;
    }
    pane->viewModel()->setActiveDirectoryURL(url(QStringLiteral("folder")));
    EXPECT_EQ(pane->contextMenuFolderURL({}), url(QStringLiteral("folder"))) << "column view: the active directory";
}

TEST_F(PaneItemCommandsTest, ShowInTheFileManagerShowsTheSelectionOrTheFolder)
{
    PaneEnvironment env = commandEnvironment();
    QList<std::pair<QList<QUrl>, bool>> asked;
    env.folderCommands.revealInFileManager = [&](const QList<QUrl> &urls, bool folders) {
        asked.append({urls, folders});
        return FileManagerReveal::Outcome::sent;
    };
    auto pane = makeCommandPane(url({}), true, std::move(env));
    NotificationCenter::shared().post(AppNotification::showInFinder);
    select(*pane, {QStringLiteral("b.txt"), QStringLiteral("a.txt")});
    pane->handleShowInFinder();
    owner.activate(nullptr);
    pane->handleShowInFinder();
    EXPECT_EQ(asked, (QList<std::pair<QList<QUrl>, bool>>{
                         {{url({})}, true}, {{url(QStringLiteral("b.txt")), url(QStringLiteral("a.txt"))}, false}}));
}

// Opening -----------------------------------------------------------------------------------------

TEST_F(PaneItemCommandsTest, OpenEntersFoldersAndHandsFilesToTheirApplications)
{
    tree.folder(QStringLiteral("one"));
    tree.folder(QStringLiteral("two"));
    tree.folder(QStringLiteral("three"));
    tree.file(QStringLiteral("x.zip"));
    tree.file(QStringLiteral("y.zip"));
    tree.file(QStringLiteral("tool"), "\x7f" "ELF");
    QFile::setPermissions(tree.path(QStringLiteral("tool")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Case
    {
        const char *name;
        QStringList selection;
        QUrl folderAfter;
        QList<std::pair<QUrl, bool>> launched;
        int extracts;
        int questions;
    };
    const Case cases[] = {
        {"one folder", {QStringLiteral("folder")}, url(QStringLiteral("folder")), {}, 0, 0},
        {"one zip archive", {QStringLiteral("x.zip")}, url({}), {}, 1, 0},
        {"folder and file", {QStringLiteral("folder"), QStringLiteral("a.txt")}, url(QStringLiteral("folder")),
         {{url(QStringLiteral("a.txt")), false}}, 0, 0},
        {"two zip archives", {QStringLiteral("x.zip"), QStringLiteral("y.zip")}, url({}),
         {{url(QStringLiteral("x.zip")), false}, {url(QStringLiteral("y.zip")), false}}, 0, 0},
        {"an executable asks first", {QStringLiteral("tool")}, url({}), {}, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        launches.clear();
        openQuestions.clear();
        extractCommands = 0;
        openAnswer = false;
        auto pane = makeCommandPane(url({}));
        select(*pane, c.selection);
        pane->openSelectedItems();
        EXPECT_EQ(pane->viewModel()->currentURL(), c.folderAfter);
        EXPECT_EQ(launches, c.launched);
        EXPECT_EQ(extractCommands, c.extracts);
        EXPECT_EQ(openQuestions.size(), c.questions);
        owner.panes.clear();
    }

    // Three folders: the pane ends in the last one, the others in its history.
    auto pane = makeCommandPane(url({}));
    select(*pane, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    pane->openSelectedItems();
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("three")));
    EXPECT_EQ(pane->viewModel()->navigationHistory(),
              (QList<QUrl>{url({}), url(QStringLiteral("one")), url(QStringLiteral("two")), url(QStringLiteral("three"))}));
}

TEST_F(PaneItemCommandsTest, InfoWindowsPerItemOrAsSummary)
{
    auto pane = makeCommandPane(url({}));
    pane->showInfo();
    pane->showSummaryInfo();
    EXPECT_TRUE(infoWindows.isEmpty());
    select(*pane, {QStringLiteral("a.txt")});
    pane->showSummaryInfo();
    select(*pane, {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("folder")});
    pane->showInfo();
    pane->showSummaryInfo();
    const QList<QUrl> three{url(QStringLiteral("a.txt")), url(QStringLiteral("b.txt")), url(QStringLiteral("folder"))};
    EXPECT_EQ(infoWindows, (QList<std::pair<QList<QUrl>, bool>>{
                               {{url(QStringLiteral("a.txt"))}, false}, {three, false}, {three, true}}));
}

TEST_F(PaneItemCommandsTest, OpenWithListsCommonApplicationsDefaultFirstThenByName)
{
    catalog.names = {{appURL("zeta"), QStringLiteral("Zeta")}, {appURL("alpha"), QStringLiteral("Alpha")},
                     {appURL("beta"), QStringLiteral("beta")}, {appURL("omega"), QStringLiteral("Omega")},
                     {appURL("image"), QStringLiteral("Image Viewer")}};
    catalog.byType.insert(QStringLiteral("text/plain"),
                          {appURL("omega"), appURL("beta"), appURL("zeta"), appURL("alpha")});
    catalog.byType.insert(QStringLiteral("image/png"), {appURL("image"), appURL("alpha"), appURL("zeta"), appURL("beta"), appURL("omega")});
    catalog.defaults.insert(QStringLiteral("text/plain"), appURL("zeta"));
    tree.file(QStringLiteral("c.png"), "\x89PNG\r\n\x1a\n");
    auto pane = makeCommandPane(url({}));

    const auto names = [&](const QList<QUrl> &apps) {
        QStringList list;
        for (const QUrl &app : apps)
            list << catalog.displayName(app);
        return list;
    };
    const PaneContainerViewController::OpenWithCandidates texts =
        pane->openWithCandidates({listed(*pane, QStringLiteral("a.txt")), listed(*pane, QStringLiteral("b.txt"))});
    EXPECT_EQ(names(texts.applications), (QStringList{"Zeta", "Alpha", "beta", "Omega"}));
    EXPECT_EQ(catalog.askedTypes, QStringList{QStringLiteral("text/plain")}) << "one question per type";
    const PaneContainerViewController::OpenWithCandidates mixed =
        pane->openWithCandidates({listed(*pane, QStringLiteral("c.png")), listed(*pane, QStringLiteral("a.txt"))});
    EXPECT_EQ(names(mixed.applications), (QStringList{"Alpha", "beta", "Omega", "Zeta"})) << "no default for images";

    const auto byName = [&](const QUrl &app) { return catalog.displayName(app); };
    EXPECT_FALSE(PaneContainerViewController::isApplicationOrderedBefore(appURL("alpha"), appURL("alpha"), std::nullopt, byName));
    catalog.names.insert(appURL("alpha2"), QStringLiteral("Alpha"));
    EXPECT_FALSE(PaneContainerViewController::isApplicationOrderedBefore(appURL("alpha"), appURL("alpha2"), std::nullopt, byName));
    EXPECT_FALSE(PaneContainerViewController::isApplicationOrderedBefore(appURL("alpha2"), appURL("alpha"), std::nullopt, byName));

    // The context menu's Open With submenu lists them so, the default marked, then Other….
    auto menu = pane->makeItemContextMenu({listed(*pane, QStringLiteral("a.txt")), listed(*pane, QStringLiteral("b.txt"))},
                                          QRect());
    QAction *openWith = nullptr;
    for (QAction *item : menu->actions())
        if (item->text() == L10n::text(QStringLiteral("menu.openWithApplication")))
            openWith = item;
    ASSERT_TRUE(openWith && openWith->menu());
    QStringList titles;
    for (QAction *item : openWith->menu()->actions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(titles, (QStringList{L10n::format(QStringLiteral("menu.defaultApp.displayFormat"), {QStringLiteral("Zeta")}),
                                   "Alpha", "beta", "Omega", "-", L10n::text(QStringLiteral("menu.otherEllipsis"))}));
    openWith->menu()->actions().at(1)->trigger();
    ASSERT_EQ(catalog.opened.size(), 1);
    EXPECT_EQ(catalog.opened.constFirst().second, appURL("alpha"));
    catalog.opened.clear();

    // Open With: the selection with the entry's application; a stale entry does nothing.
    select(*pane, {QStringLiteral("b.txt"), QStringLiteral("a.txt")});
    QAction entry;
    pane->openWithApplication(&entry);
    entry.setData(appURL("beta"));
    pane->openWithApplication(&entry);
    ASSERT_EQ(catalog.opened.size(), 1);
    EXPECT_EQ(catalog.opened.constFirst().first, (QList<QUrl>{url(QStringLiteral("b.txt")), url(QStringLiteral("a.txt"))}));
    EXPECT_EQ(catalog.opened.constFirst().second, appURL("beta"));
}

TEST_F(PaneItemCommandsTest, ChooseApplicationOpensWhatWasSelectedWhenItAsked)
{
    auto pane = makeCommandPane(url({}));
    pane->openWithOther();
    EXPECT_TRUE(chooserMessages.isEmpty());
    select(*pane, {QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("folder")});
    pane->openWithOther();
    ASSERT_EQ(chooserMessages.size(), 1);
    EXPECT_EQ(chooserMessages.constFirst(),
              L10n::format(QStringLiteral("panel.chooseAppToOpen.messageFormat"), {QStringLiteral("b.txt")}));
    select(*pane, {QStringLiteral("a.txt")});
    pendingChoice(appURL("zeta"));
    ASSERT_EQ(catalog.opened.size(), 1);
    EXPECT_EQ(catalog.opened.constFirst().first,
              (QList<QUrl>{url(QStringLiteral("b.txt")), url(QStringLiteral("a.txt")), url(QStringLiteral("folder"))}));

    pane->openWithOther();
    pendingChoice(std::nullopt);
    EXPECT_EQ(catalog.opened.size(), 1) << "cancelled";
}

TEST_F(PaneItemCommandsTest, ShareOffersTheSelection)
{
    auto pane = makeCommandPane(url({}));
    pane->shareSelectedItems();
    EXPECT_TRUE(shares.isEmpty());
    select(*pane, {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    pane->shareSelectedItems();
    EXPECT_EQ(shares, (QList<QList<QUrl>>{{url(QStringLiteral("a.txt")), url(QStringLiteral("b.txt"))}}));
}

// Smart rename ------------------------------------------------------------------------------------

class SmartRenameCommandTest : public PaneItemCommandsTest
{
protected:
    SmartRenameSourceItems sheetItems;
    SmartRenameWindowController::ApplyHandler apply;
    int sheets = 0;

    void SetUp() override
    {
        PaneItemCommandsTest::SetUp();
        SmartRenameWindowController::setContentFactory(
            [this](const SmartRenameSourceItems &items, SmartRenameWindowController::ApplyHandler onApply,
                   SmartRenameWindowController &) {
                ++sheets;
                sheetItems = items;
                apply = std::move(onApply);
                return new QWidget;
            });
    }

    SmartRenamePreviewResult result(const QString &relative, const QString &target) const
    {
        SmartRenamePreviewResult r;
        r.source.url = url(relative);
        r.source.originalName = FilePath::displayText(FilePath::lastComponent(QFile::encodeName(relative)));
        r.targetName = target;
        r.targetURL = FilePath::toUrl(FilePath::join(FilePath::parent(FilePath::fromUrl(r.source.url)), target.toUtf8()));
        r.hasChanges = r.source.originalName != target;
        return r;
    }
};

TEST_F(SmartRenameCommandTest, TheSheetListsTheSelectionByName)
{
    for (const QString &name : {QStringLiteral("file10"), QStringLiteral("File2"), QStringLiteral("file1")})
        tree.file(name);
    auto pane = makeCommandPane(url({}));
    pane->openSmartRename();
    EXPECT_EQ(sheets, 0);
    select(*pane, {QStringLiteral("file10"), QStringLiteral("File2"), QStringLiteral("file1")});
    pane->openSmartRename();
    ASSERT_EQ(sheets, 1);
    QStringList names;
    for (const SmartRenameSourceItem &item : sheetItems)
        names << item.originalName;
    EXPECT_EQ(names, (QStringList{"file1", "File2", "file10"}));
    ASSERT_NE(pane->smartRenameWindowController(), nullptr);
    EXPECT_TRUE(pane->smartRenameWindowController()->isVisible());

    // Not in the drop zone from the main menu.
    pane->setIsDropZoneMode(true);
    pane->openSmartRenameForSelection();
    EXPECT_EQ(sheets, 1);
}

TEST_F(SmartRenameCommandTest, ABatchIsOneOperationOneUndoStepAndALateConflictFailsOnlyItself)
{
    tree.file(QStringLiteral("c.txt"), "c");
    auto pane = makeCommandPane(url({}));
    UndoManager &history = FileOperationManager::shared().undoManager();
    history.removeAllActions();
    select(*pane, {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    pane->openSmartRename();
    ASSERT_TRUE(apply);
    // Appeared after the preview: that rename fails, the rest goes on.
    tree.file(QStringLiteral("B2.txt"), "theirs");
    const qsizetype failuresBefore = failures().size();
    apply({result(QStringLiteral("a.txt"), QStringLiteral("A1.txt")), result(QStringLiteral("folder"), QStringLiteral("folder")),
           result(QStringLiteral("b.txt"), QStringLiteral("B2.txt")), result(QStringLiteral("c.txt"), QStringLiteral("C3.txt"))});

    EXPECT_EQ(tree.read(QStringLiteral("A1.txt")), QByteArray("a"));
    EXPECT_EQ(tree.read(QStringLiteral("B2.txt")), QByteArray("theirs"));
    EXPECT_EQ(tree.read(QStringLiteral("b.txt")), QByteArray("b"));
    EXPECT_EQ(tree.read(QStringLiteral("C3.txt")), QByteArray("c"));
    ASSERT_EQ(failures().size(), failuresBefore + 1);
    const FileOperationResult outcome = FileOperationProgressTracker::shared().results().value().constFirst();
    EXPECT_EQ(outcome.outcome, FileOperationOutcome::partiallyFailed);
    EXPECT_EQ(outcome.sourceURLs.urls(), (QList<QUrl>{url(QStringLiteral("a.txt")), url(QStringLiteral("b.txt")), url(QStringLiteral("c.txt"))}));
    EXPECT_EQ(failures().constLast().operationID, outcome.id);
    EXPECT_TRUE(waitForSelection(*pane, {QStringLiteral("A1.txt"), QStringLiteral("C3.txt")}));
    EXPECT_TRUE(pane->smartRenameWindowController() == nullptr || !pane->smartRenameWindowController()->isVisible());

    // One Undo gives both their names back.
    ASSERT_TRUE(history.canUndo());
    EXPECT_EQ(history.undoActionName(), L10n::text(QStringLiteral("menu.rename")));
    history.undo();
    EXPECT_TRUE(tree.exists(QStringLiteral("a.txt")));
    EXPECT_TRUE(tree.exists(QStringLiteral("c.txt")));
    EXPECT_FALSE(tree.exists(QStringLiteral("A1.txt")));
    EXPECT_FALSE(history.canUndo());
}

TEST_F(SmartRenameCommandTest, TheRulesSheetRenamesTheSelection)
{
    SmartRenameViewController::installAsSheetContent();
    tree.file(QStringLiteral("notes.txt"), "n");
    auto pane = makeCommandPane(url({}));
    select(*pane, {QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("notes.txt")});
    pane->openSmartRename();
    ASSERT_NE(pane->smartRenameWindowController(), nullptr);
    auto *sheet = qobject_cast<SmartRenameViewController *>(pane->smartRenameWindowController()->content());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->folderListing()->isComplete(); }));

    SmartRenameRules rules;
    rules.number = {true, 1, 2, SmartRenameRules::Position::before};
    rules.addText = {true, QStringLiteral(" "), SmartRenameRules::Position::before};
    sheet->setRules(rules);
    sheet->execute();

    EXPECT_EQ(tree.read(QStringLiteral("01 a.txt")), QByteArray("a"));
    EXPECT_EQ(tree.read(QStringLiteral("02 b.txt")), QByteArray("b"));
    EXPECT_EQ(tree.read(QStringLiteral("03 notes.txt")), QByteArray("n"));
    EXPECT_TRUE(pane->smartRenameWindowController() == nullptr || !pane->smartRenameWindowController()->isVisible());
    EXPECT_TRUE(waitForSelection(*pane, {QStringLiteral("01 a.txt"), QStringLiteral("02 b.txt"), QStringLiteral("03 notes.txt")}));
}

TEST_F(SmartRenameCommandTest, CancelInTheRulesSheetRenamesNothing)
{
    SmartRenameViewController::installAsSheetContent();
    auto pane = makeCommandPane(url({}));
    select(*pane, {QStringLiteral("a.txt")});
    pane->openSmartRename();
    ASSERT_NE(pane->smartRenameWindowController(), nullptr);
    auto *sheet = qobject_cast<SmartRenameViewController *>(pane->smartRenameWindowController()->content());
    ASSERT_NE(sheet, nullptr);
    SmartRenameRules rules;
    rules.addText = {true, QStringLiteral("-x"), SmartRenameRules::Position::after};
    sheet->setRules(rules);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(pane->smartRenameWindowController() == nullptr || !pane->smartRenameWindowController()->isVisible());
    EXPECT_TRUE(tree.exists(QStringLiteral("a.txt")));
    EXPECT_FALSE(tree.exists(QStringLiteral("a-x.txt")));
}

TEST_F(SmartRenameCommandTest, ItemsInTheDropZoneKeepTheirWayBack)
{
    tree.file(QStringLiteral("DropZone/one.txt"));
    tree.file(QStringLiteral("DropZone/two.txt"));
    DropZoneManager dropZone(tree.path(QStringLiteral("DropZone")));
    DropZoneManager::Metadata metadata;
    for (const QString &name : {QStringLiteral("one.txt"), QStringLiteral("two.txt")})
        metadata.files.insert(name, {tree.path(name), QDateTime::currentDateTime(), DropZoneManager::FileOperation::Move});
    dropZone.setMetadata(metadata);
    PaneEnvironment env = commandEnvironment();
    env.dropZone = &dropZone;
    auto pane = makeCommandPane(url(QStringLiteral("DropZone")), true, std::move(env));
    pane->applySmartRenameResults({result(QStringLiteral("DropZone/one.txt"), QStringLiteral("uno.txt")),
                                   result(QStringLiteral("DropZone/two.txt"), QStringLiteral("dos.txt"))});
    EXPECT_EQ(dropZone.metadata().files.keys(), (QStringList{QStringLiteral("dos.txt"), QStringLiteral("uno.txt")}));
    EXPECT_EQ(dropZone.metadata().files.value(QStringLiteral("uno.txt")).originalPath, std::optional(tree.path(QStringLiteral("one.txt"))));
}

} // namespace
