#include "browser/BrowserViewModel.h"
#include "browser/ItemOrder.h"
#include "browser/TrashAccessAlertPresenter.h"
#include "model/AppNotification.h"
#include "platform/L10n.h"
#include "platform/NaturalTextOrder.h"
#include "platform/NotificationCenter.h"
#include "platform/Progress.h"
#include "progress/FileOperationProgressTracker.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QUrl urlOf(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

QStringList namesOf(const FileItemList &items)
{
    QStringList names;
    for (const FileItemPtr &item : items)
        names << item->name();
    return names;
}

void setModified(const QString &path, const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    const struct timespec times[2] = {{ms / 1000, 0}, {ms / 1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

class CountingAlertPresenter final : public TrashAccessAlertPresenter
{
public:
    Answer runModal(const Alert &alert) override
    {
        shown.append(alert);
        return Answer::openSettings;
    }
    QList<Alert> shown;
};

class BrowserViewModelTest : public testing::Test
{
protected:
    BrowserViewModelTest() : tracker(time, time)
    {
        services.operations = &tracker;
        services.trashAccessAlertPresenter = &alerts;
        services.openWithDefaultApplication = [this](const QUrl &url) { opened.append(url); };
    }

    std::unique_ptr<BrowserViewModel> makeModel(const std::optional<QUrl> &start)
    {
        auto model = std::make_unique<BrowserViewModel>(start, services);
        waitLoaded(*model);
        return model;
    }

    static void waitLoaded(const BrowserViewModel &model)
    {
        ASSERT_TRUE(waitUntil([&] { return !model.isLoading(); }));
    }

    // Waits for the next publication of the items.
    static void waitForItems(BrowserViewModel &model, const std::function<void()> &trigger)
    {
        QSignalSpy published(&model, &BrowserViewModel::itemsChanged);
        trigger();
        ASSERT_TRUE(waitUntil([&] { return published.count() > 0; }));
    }

    // What the pane's forward step does.
    static bool goForward(BrowserViewModel &model)
    {
        if (!model.canGoForward())
            return false;
        model.setHistoryIndex(model.historyIndex() + 1);
        return model.navigate(model.navigationHistory().at(model.historyIndex()), false);
    }

    FakeTime time;
    FileOperationProgressTracker tracker;
    CountingAlertPresenter alerts;
    QList<QUrl> opened;
    BrowserViewModel::Services services;
    TempTree tree;
};

TEST_F(BrowserViewModelTest, StartsAtHomeOrStaysEmptyForAFolderThatCannotBeShown)
{
    BrowserViewModel home(std::nullopt, services);
    const QUrl homeURL = urlOf(QDir::homePath());
    EXPECT_EQ(home.currentURL(), homeURL);
    EXPECT_EQ(home.navigationHistory(), QList<QUrl>{homeURL});
    EXPECT_EQ(home.historyIndex(), 0);
    EXPECT_TRUE(home.isLoading());
    EXPECT_FALSE(home.canGoBack());
    EXPECT_FALSE(home.canGoForward());
    waitLoaded(home);

    BrowserViewModel missing(urlOf(tree.path("missing")), services);
    EXPECT_EQ(missing.currentURL(), urlOf(tree.path("missing")));
    EXPECT_EQ(missing.activeDirectoryURL(), urlOf(tree.path("missing")));
    EXPECT_TRUE(missing.navigationHistory().isEmpty());
    EXPECT_EQ(missing.historyIndex(), -1);
    EXPECT_FALSE(missing.canGoBack());
    EXPECT_FALSE(missing.canGoForward());
    EXPECT_FALSE(missing.isLoading());
    EXPECT_TRUE(missing.items().isEmpty());
    EXPECT_EQ(missing.directoryWatcher(), nullptr);
}

TEST_F(BrowserViewModelTest, NavigationAndHistory)
{
    for (const char *name : {"A", "B", "C", "D", "E"})
        tree.folder(name);
    tree.file("file.txt");
    tree.folder("Tool.app");
    tree.symlink("link-to-D", tree.path("D"));
    const auto u = [&](const char *name) { return urlOf(tree.path(name)); };

    enum class Step { Go, Back, Forward, Delete };
    struct Row
    {
        Step step;
        const char *name;
        bool result;
        QList<QUrl> history;
        int index;
        const char *shown;
    };
    const Row rows[] = {
        {Step::Go, "B", true, {u("A"), u("B")}, 1, "B"},
        {Step::Go, "C", true, {u("A"), u("B"), u("C")}, 2, "C"},
        {Step::Back, nullptr, true, {u("A"), u("B"), u("C")}, 1, "B"},
        {Step::Back, nullptr, true, {u("A"), u("B"), u("C")}, 0, "A"},
        {Step::Back, nullptr, false, {u("A"), u("B"), u("C")}, 0, "A"},       // nothing before the first
        {Step::Forward, nullptr, true, {u("A"), u("B"), u("C")}, 1, "B"},
        {Step::Back, nullptr, true, {u("A"), u("B"), u("C")}, 0, "A"},
        {Step::Go, "D", true, {u("A"), u("D")}, 1, "D"},                      // the forward history goes
        {Step::Go, "D", true, {u("A"), u("D"), u("D")}, 2, "D"},              // the shown folder again
        {Step::Go, "file.txt", false, {u("A"), u("D"), u("D")}, 2, "D"},      // a file
        {Step::Go, "missing", false, {u("A"), u("D"), u("D")}, 2, "D"},
        {Step::Go, "Tool.app", true, {u("A"), u("D"), u("D"), u("Tool.app")}, 3, "Tool.app"},
        {Step::Go, "link-to-D", true, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D")}, 4, "link-to-D"},
        {Step::Go, "E", true, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D"), u("E")}, 5, "E"},
        {Step::Delete, "Tool.app", true, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D"), u("E")}, 5, "E"},
        {Step::Back, nullptr, true, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D"), u("E")}, 4, "link-to-D"},
        // Back to a folder deleted meanwhile: the index moves, the folder stays.
        {Step::Back, nullptr, false, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D"), u("E")}, 3, "link-to-D"},
        {Step::Back, nullptr, true, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D"), u("E")}, 2, "D"},
        // Forward to it: the same.
        {Step::Forward, nullptr, false, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D"), u("E")}, 3, "D"},
        {Step::Forward, nullptr, true, {u("A"), u("D"), u("D"), u("Tool.app"), u("link-to-D"), u("E")}, 4, "link-to-D"},
    };

    auto model = makeModel(u("A"));
    for (const Row &row : rows) {
        const QString label = QStringLiteral("step %1").arg(&row - rows);
        bool result = false;
        switch (row.step) {
        case Step::Go: result = model->navigate(u(row.name)); break;
        case Step::Back: {
            const int before = model->historyIndex();
            const QUrl shownBefore = model->currentURL();
            model->goBack();
            result = model->historyIndex() != before && model->currentURL() != shownBefore;
            break;
        }
        case Step::Forward: result = goForward(*model); break;
        case Step::Delete: result = QDir(tree.path(row.name)).removeRecursively(); break;
        }
        EXPECT_EQ(result, row.result) << label.toStdString();
        EXPECT_EQ(model->navigationHistory(), row.history) << label.toStdString();
        EXPECT_EQ(model->historyIndex(), row.index) << label.toStdString();
        EXPECT_EQ(model->currentURL(), u(row.shown)) << label.toStdString();
        EXPECT_EQ(model->activeDirectoryURL(), u(row.shown)) << label.toStdString();
        waitLoaded(*model);
    }
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(BrowserViewModelTest, TheScratchFileOfAnArchiveThePanesTrackerWritesIsHidden)
{
    tree.file("ziAB12cd");
    tree.file("notes.txt");
    tree.folder("sub");
    tree.file("sub/zi000001");
    auto compression = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Compress"), true, Progress::create(10, Progress::Unit::Bytes),
        {urlOf(tree.path("notes.txt"))}, {QStringLiteral("notes.txt")}, QStringLiteral("notes.zip"),
        QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt});
    tracker.registerOperation(compression);
    tracker.registerDestination(QFile::encodeName(tree.path("ziAB12cd")), compression->id, 10, false,
                                QFile::encodeName(tree.path("notes.zip")));
    tracker.registerDestination(QFile::encodeName(tree.path("sub/zi000001")), compression->id, 10, false,
                                QFile::encodeName(tree.path("sub/x.zip")));

    auto model = makeModel(urlOf(tree.root()));
    EXPECT_FALSE(namesOf(model->items()).contains("ziAB12cd")) << namesOf(model->items()).join(',').toStdString();
    EXPECT_TRUE(namesOf(model->items()).contains("notes.txt"));

    const FileItemPtr sub = model->items().value(namesOf(model->items()).indexOf("sub"));
    ASSERT_TRUE(sub);
    model->childItems(sub);
    ASSERT_TRUE(waitUntil([&] { return sub->cachedChildren() != nullptr; }));
    EXPECT_FALSE(namesOf(*sub->cachedChildren()).contains("zi000001"));
}

TEST_F(BrowserViewModelTest, UnreadableFoldersAreRefusedAndOnlyTheTrashSaysWhy)
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    QDir().mkpath(trash);
    tree.folder("shown");
    tree.folder("locked");
    openTraversal(trash);
    openTraversal(tree.path("shown"));
    ::chmod(QFile::encodeName(tree.path("shown")).constData(), 0755);
    ::chmod(QFile::encodeName(tree.path("locked")).constData(), 0);
    ::chmod(QFile::encodeName(trash).constData(), 0);
    auto model = makeModel(urlOf(tree.path("shown")));

    bool lockedResult = true, trashResult = true;
    {
        UnprivilegedScope unprivileged;
        if (::access(QFile::encodeName(tree.path("locked")).constData(), R_OK) == 0)
            GTEST_SKIP() << "permissions are not enforced for this user";
        lockedResult = model->navigate(urlOf(tree.path("locked")));
        EXPECT_TRUE(alerts.shown.isEmpty());
        EXPECT_TRUE(tracker.failedFiles().value().isEmpty());
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        trashResult = model->navigate(urlOf(data + "/./Trash/files/")); // recognised in any spelling
    }
    EXPECT_FALSE(lockedResult);
    EXPECT_FALSE(trashResult);
    EXPECT_EQ(model->currentURL(), urlOf(tree.path("shown")));
    EXPECT_EQ(model->navigationHistory().size(), 1);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].messageText, L10n::text(QStringLiteral("alert.trashAccessDenied.title")));
    const QList<FailedFileInfo> failures = tracker.failedFiles().value();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].errorMessage, alerts.shown[0].informativeText);
    EXPECT_EQ(failures[0].sourceURL, urlOf(tree.path("shown")));
    EXPECT_FALSE(failures[0].canRetry);
    ASSERT_EQ(tracker.results().value().size(), 1);
    EXPECT_EQ(tracker.results().value()[0].outcome, FileOperationOutcome::failed);
    EXPECT_TRUE(tracker.activeOperations().value().isEmpty());
}

TEST_F(BrowserViewModelTest, OnlyTheNewestLoadOfTheShownFolderIsPublished)
{
    tree.file("A/from-a");
    tree.file("B/from-b");
    BrowserViewModel model(urlOf(tree.path("A")), services);
    QSignalSpy published(&model, &BrowserViewModel::itemsChanged);
    int directoryChanges = 0;
    QObject observer;
    NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &observer, [&](const Notification &n) {
        if (n.sender() == &model) {
            ++directoryChanges;
            EXPECT_EQ(n.userInfo.value(QStringLiteral("url")).toUrl(), urlOf(tree.path("B")));
        }
    });
    model.navigate(urlOf(tree.path("B"))); // before A's listing is back
    model.reloadContents();
    ASSERT_TRUE(waitUntil([&] { return !model.isLoading(); }));
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    ASSERT_EQ(published.count(), 1);
    EXPECT_EQ(namesOf(model.items()), QStringList{"from-b"});
    EXPECT_EQ(directoryChanges, 1);
}

TEST_F(BrowserViewModelTest, TheWatcherReloadsUnlessReloadsAreSuspended)
{
    tree.file("shown/first");
    auto model = makeModel(urlOf(tree.path("shown")));
    EXPECT_EQ(namesOf(model->items()), QStringList{"first"});

    tree.file("shown/second");
    ASSERT_TRUE(waitUntil([&] { return model->items().size() == 2; }));

    model->setDirectoryWatcherReloadSuspendCount(1);
    const int generation = model->contentsLoadGeneration();
    tree.file("shown/third");
    ASSERT_TRUE(waitUntil([&] { return model->hasPendingDirectoryWatcherReload(); }));
    EXPECT_EQ(model->contentsLoadGeneration(), generation);
    EXPECT_EQ(model->items().size(), 2);
}

// A folder that changes without pause (a job adding entry after entry) is listed again a few
// times, not once per change, and the last listing shows every entry.
TEST_F(BrowserViewModelTest, ChangesInQuickSuccessionShareTheirListings)
{
    tree.file("busy/first");
    auto model = makeModel(urlOf(tree.path("busy")));
    constexpr int count = 100;
    const int generation = model->contentsLoadGeneration();
    for (int i = 0; i < count; ++i) {
        tree.file(QStringLiteral("busy/item-%1").arg(i));
        drainEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return model->items().size() == count + 1; }));
    EXPECT_LT(model->contentsLoadGeneration() - generation, count / 4);
}

// While search results are shown, each change of the folder runs the search again: its results
// come back by their own way, so no listing is waited for that never comes.
TEST_F(BrowserViewModelTest, EveryChangeDuringASearchRunsTheSearchAgain)
{
    tree.file("searched/first");
    auto model = makeModel(urlOf(tree.path("searched")));
    int searches = 0;
    model->setSearchReloadHandler([&] { ++searches; });
    model->setIsSearchMode(true);
    for (int i = 0; i < 3; ++i) {
        const int before = searches;
        tree.file(QStringLiteral("searched/new-%1").arg(i));
        ASSERT_TRUE(waitUntil([&] { return searches > before; })) << "change " << i;
    }
}

// A file another program appends to, or touches, shows its new size and date while the folder
// stays shown: only that item is read again and swapped in, in its place, with the selection and
// the other items untouched and the folder not listed again. A burst of writes is read together.
// In a small folder the changed rows are found by a walk of the items, among many other files
// through an index by path.
TEST_F(BrowserViewModelTest, AFileChangedByAnotherProgramShowsItsNewSizeAndDateInPlace)
{
    for (const int others : {0, 40}) {
        SCOPED_TRACE(others);
        const QString folder = QStringLiteral("shown-%1").arg(others);
        tree.file(folder + "/appended", "12");
        tree.file(folder + "/other", "o");
        tree.file(folder + "/touched", "t");
        QStringList names{"appended"};
        for (int i = 0; i < others; ++i) {
            names << QStringLiteral("more-%1").arg(i, 2, 10, QLatin1Char('0'));
            tree.file(folder + "/" + names.constLast());
        }
        names << "other" << "touched";
        auto model = makeModel(urlOf(tree.path(folder)));
        ASSERT_EQ(namesOf(model->items()), names);
        const FileItemPtr other = model->items().at(names.indexOf("other"));
        model->updateSelection(model->items().at(0), false);
        const int generation = model->contentsLoadGeneration();
        QSignalSpy published(model.get(), &BrowserViewModel::itemsChanged);

        constexpr int writes = 40;
        for (int i = 0; i < writes; ++i) {
            QFile file(tree.path(folder + "/appended"));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("ab");
        }
        const QDateTime touched = QDateTime::fromSecsSinceEpoch(1'000'000'000);
        setModified(tree.path(folder + "/touched"), touched);

        const auto itemNamed = [&](const QString &name) {
            for (const FileItemPtr &item : model->items())
                if (item->name() == name)
                    return item;
            return FileItemPtr();
        };
        ASSERT_TRUE(waitUntil([&] {
            return itemNamed("appended")->size() == 2 + 2 * writes && itemNamed("touched")->modificationDate() == touched;
        })) << itemNamed("appended")->size();
        EXPECT_EQ(namesOf(model->items()), names);
        EXPECT_EQ(model->contentsLoadGeneration(), generation);
        EXPECT_EQ(model->items().at(names.indexOf("other")).get(), other.get());
        EXPECT_EQ(model->selectedItems(), FileItemSet{itemNamed("appended")});
        EXPECT_LT(published.count(), writes);
    }
}

TEST_F(BrowserViewModelTest, SelectionIsKeptByURLAcrossReloads)
{
    tree.file("shown/x");
    tree.file("shown/y");
    auto model = makeModel(urlOf(tree.path("shown")));
    QList<FileItemSet> posted;
    QObject observer;
    NotificationCenter::shared().addObserver(AppNotification::fileSelectionChanged, QVariant::fromValue<QObject *>(model.get()),
        &observer, [&](const Notification &n) { posted << n.userInfo.value("selectedItems").value<FileItemSet>(); });
    const FileItemPtr x = model->items().at(0);
    const FileItemPtr y = model->items().at(1);

    model->updateSelection(x, true);
    model->updateSelection(y, true);
    model->updateSelection(x, true); // toggles x off again
    EXPECT_EQ(model->selectedItems(), FileItemSet{y});
    model->updateSelection(x, false);
    EXPECT_EQ(model->selectedItems(), FileItemSet{x});
    ASSERT_EQ(posted.size(), 4);
    EXPECT_EQ(posted[1], (FileItemSet{x, y}));

    waitForItems(*model, [&] { model->reloadContents(); });
    const FileItemPtr newX = model->items().at(0);
    EXPECT_NE(newX.get(), x.get());
    EXPECT_TRUE(model->selectedItems().contains(newX));
}

TEST_F(BrowserViewModelTest, FoldersLeadInEverySortOrder)
{
    const QDateTime base(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc());
    tree.folder("shown/b");
    tree.folder("shown/Z folder");
    setModified(tree.file("shown/a", QByteArray(10, 'x')), base.addDays(3));
    setModified(tree.file("shown/File 10", QByteArray(30, 'x')), base.addDays(1));
    setModified(tree.file("shown/File 2", QByteArray(10, 'x')), base.addDays(2));
    setModified(tree.file("shown/notes.txt", QByteArray(20, 'x')), base);
    tree.folder("shown/Bundle.app");
    auto model = makeModel(urlOf(tree.path("shown")));
    EXPECT_EQ(namesOf(model->items()), (QStringList{"b", "Z folder", "a", "Bundle.app", "File 2", "File 10", "notes.txt"}));

    struct Row { SortDescriptor descriptor; QStringList expected; };
    const Row rows[] = {
        {{"name", false}, {"Z folder", "b", "notes.txt", "File 10", "File 2", "Bundle.app", "a"}},
        {{"size", false}, {"Z folder", "b", "File 10", "notes.txt", "File 2", "a", "Bundle.app"}},
        {{"unknown", true}, {"b", "Z folder", "a", "Bundle.app", "File 2", "File 10", "notes.txt"}},
    };
    for (const Row &row : rows) {
        waitForItems(*model, [&] { model->applySortDescriptor(row.descriptor); });
        const QStringList names = namesOf(model->items());
        EXPECT_EQ(names, row.expected) << row.descriptor.key.toStdString();
    }
    // By date, files keep their dates' order; the package's date is "now", the latest.
    waitForItems(*model, [&] { model->applySortDescriptor({"modificationDate", true}); });
    EXPECT_EQ(namesOf(model->items()).mid(2), (QStringList{"notes.txt", "File 10", "File 2", "a", "Bundle.app"}));

    // By kind: folders first, then the kind texts in natural order.
    waitForItems(*model, [&] { model->applySortDescriptor({"kind", true}); });
    const FileItemList items = model->items();
    for (qsizetype i = 3; i < items.size(); ++i)
        EXPECT_LE(NaturalTextOrder::compare(items[i - 1]->kindDescription(), items[i]->kindDescription()), 0) << i;
}

TEST(ItemOrderTest, PlaceholdersWithoutADateComeFirstAndEqualKeysKeepTheirOrder)
{
    TempTree tree;
    const FileItemPtr dated = FileItem::make(QUrl::fromLocalFile(tree.file("dated")));
    const FileItemPtr first = FileItem::makeInProgressPlaceholder(QUrl::fromLocalFile(tree.path("z-first")), false);
    const FileItemPtr second = FileItem::makeInProgressPlaceholder(QUrl::fromLocalFile(tree.path("a-second")), false);
    const FileItemPtr folder = FileItem::makeInProgressPlaceholder(QUrl::fromLocalFile(tree.path("folder")), true);
    FileItemList items{dated, first, second, folder};
    ItemOrder(SortDescriptor{"modificationDate", true}).sort(items);
    EXPECT_EQ(items, (FileItemList{folder, first, second, dated}));

    // A placeholder joins a listing where a stable sort would put it.
    ItemOrder byName(std::nullopt);
    byName.sort(items);
    EXPECT_EQ(namesOf(items), (QStringList{"folder", "a-second", "dated", "z-first"}));
    byName.insert(items, FileItem::makeInProgressPlaceholder(QUrl::fromLocalFile(tree.path("b")), false));
    byName.insert(items, FileItem::makeInProgressPlaceholder(QUrl::fromLocalFile(tree.path("dated")), false));
    EXPECT_EQ(namesOf(items), (QStringList{"folder", "a-second", "b", "dated", "dated", "z-first"}));
    EXPECT_FALSE(items[4]->modificationDate().has_value()); // after the equal name
}

TEST_F(BrowserViewModelTest, SearchModeRemembersTheFolderAndReturnsToIt)
{
    tree.file("shown/entry");
    tree.folder("other");
    auto model = makeModel(urlOf(tree.path("shown")));
    const QList<QUrl> history = model->navigationHistory();

    model->updateSearchQuery("a");
    model->navigate(urlOf(tree.path("other")), false); // search mode does not stop navigation
    model->updateSearchQuery("ab");
    EXPECT_EQ(model->preSearchURL(), urlOf(tree.path("shown")));
    EXPECT_EQ(model->searchQuery(), "ab");
    EXPECT_TRUE(model->isSearchMode());
    model->setSearchScope(SearchScope::thisMac);
    model->setSearchAttributes(SearchAttribute::content | SearchAttribute::tags);
    model->setSequentialSearchEnabled(false);
    model->setItems({FileItem::make(urlOf(tree.path("other")))});

    model->exitSearchMode();
    EXPECT_FALSE(model->isSearchMode());
    EXPECT_EQ(model->searchQuery(), "");
    EXPECT_EQ(model->searchScope(), SearchScope::currentFolder);
    EXPECT_EQ(model->searchAttributes(), SearchAttribute::name);
    EXPECT_FALSE(model->sequentialSearchEnabled());
    EXPECT_EQ(model->preSearchURL(), std::nullopt);
    EXPECT_EQ(model->currentURL(), urlOf(tree.path("shown")));
    EXPECT_EQ(model->navigationHistory(), history);
    waitLoaded(*model);
    EXPECT_EQ(namesOf(model->items()), QStringList{"entry"});

    // Outside search mode nothing happens.
    model->exitSearchMode();
    EXPECT_EQ(model->currentURL(), urlOf(tree.path("shown")));
    EXPECT_EQ(model->navigationHistory(), history);
}

TEST_F(BrowserViewModelTest, LeavingSearchModeForAFolderThatWentAwayShowsWhatIsLeftAboveIt)
{
    // The results never stay on screen as if they were the folder's contents.
    struct Case { QString shown; QString removed; QString expected; QStringList listed; };
    const Case cases[] = {
        {"a/b/c", "a/b/c", "a/b", {}},
        {"a/b/c", "a/b", "a", {}},
        {"a/b/c", "", "a/b/c", {"entry"}},
    };
    for (const Case &c : cases) {
        TempTree local;
        local.file(c.shown + "/entry");
        auto model = makeModel(urlOf(local.path(c.shown)));
        const QList<QUrl> history = model->navigationHistory();
        model->updateSearchQuery("x");
        model->setItems({FileItem::make(urlOf(local.path(c.shown + "/entry")))});
        if (!c.removed.isEmpty())
            QDir(local.path(c.removed)).removeRecursively();
        model->exitSearchMode();
        EXPECT_EQ(model->currentURL(), urlOf(local.path(c.expected))) << c.removed.toStdString();
        EXPECT_EQ(model->navigationHistory(), history);
        waitLoaded(*model);
        EXPECT_EQ(namesOf(model->items()), c.listed);
    }
}

TEST_F(BrowserViewModelTest, InSearchModeReloadsAndNavigationsGoThroughTheSearchHooks)
{
    tree.file("shown/entry");
    tree.folder("other");
    auto model = makeModel(urlOf(tree.path("shown")));
    waitLoaded(*model);
    int reloads = 0, navigations = 0;
    model->setSearchReloadHandler([&] { ++reloads; });
    model->setSearchNavigationHandler([&] {
        ++navigations;
        model->leaveSearchModeInPlace();
    });

    model->reloadContents(); // outside search mode: a listing
    EXPECT_EQ(reloads, 0);
    model->updateSearchQuery("x");
    const FileItemList results{FileItem::make(urlOf(tree.path("other")))};
    model->setItems(results);
    model->reloadContents();
    model->navigate(urlOf(tree.path("shown")), false); // the same folder: searched again
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(navigations, 0);
    drainEvents();
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    EXPECT_EQ(model->items(), results);

    EXPECT_TRUE(model->navigate(urlOf(tree.path("other")), true));
    EXPECT_EQ(navigations, 1);
    EXPECT_FALSE(model->isSearchMode());
    EXPECT_EQ(model->preSearchURL(), std::nullopt);
    EXPECT_EQ(reloads, 2);
}

TEST_F(BrowserViewModelTest, EveryAssignmentNotifiesBeforeTheValueIsStored)
{
    auto model = makeModel(urlOf(tree.folder("shown")));
    QList<bool> handed, seen;
    int willChange = 0;
    QObject::connect(model.get(), &BrowserViewModel::objectWillChange, [&] { ++willChange; });
    QObject::connect(model.get(), &BrowserViewModel::isSearchModeChanged, [&](bool value) {
        handed << value;
        seen << model->isSearchMode();
    });
    model->setIsSearchMode(false); // unchanged, announced all the same
    model->setIsSearchMode(true);
    EXPECT_EQ(handed, (QList<bool>{false, true}));
    EXPECT_EQ(seen, (QList<bool>{false, false}));
    EXPECT_EQ(willChange, 2);
}

TEST_F(BrowserViewModelTest, ToggleHiddenFilesSwitchesEveryModelAndReloadsEachOnce)
{
    tree.file("shown/.hidden-entry");
    tree.file("shown/visible");
    auto left = makeModel(urlOf(tree.path("shown")));
    auto right = makeModel(urlOf(tree.path("shown")));
    const int leftGeneration = left->contentsLoadGeneration();
    const int rightGeneration = right->contentsLoadGeneration();
    QSignalSpy leftItems(left.get(), &BrowserViewModel::itemsChanged);
    NotificationCenter::shared().post(AppNotification::toggleHiddenFiles);
    EXPECT_TRUE(left->showHiddenFiles());
    EXPECT_TRUE(right->showHiddenFiles());
    EXPECT_EQ(left->contentsLoadGeneration(), leftGeneration + 1);
    EXPECT_EQ(right->contentsLoadGeneration(), rightGeneration + 1);
    ASSERT_TRUE(waitUntil([&] { return leftItems.count() == 1; }));
    EXPECT_EQ(namesOf(left->items()), (QStringList{".hidden-entry", "visible"}));
}

TEST_F(BrowserViewModelTest, ViewModesAndOpeningItems)
{
    tree.folder("shown/sub");
    tree.file("shown/doc.txt");
    tree.folder("target");
    tree.folder("Tool.app");
    tree.symlink("shown/to-target", tree.path("target"));
    tree.symlink("shown/to-tool", tree.path("Tool.app"));
    auto model = makeModel(urlOf(tree.path("shown")));

    model->changeViewMode(ViewMode::icon);
    model->changeViewMode(ViewMode::list);
    EXPECT_EQ(model->navigationHistory().size(), 1);
    model->changeViewMode(ViewMode::column);
    model->setActiveDirectoryURL(urlOf(tree.path("shown/sub")));
    model->changeViewMode(ViewMode::list);
    EXPECT_EQ(model->currentURL(), urlOf(tree.path("shown/sub")));
    EXPECT_EQ(model->navigationHistory().size(), 2);
    EXPECT_EQ(model->viewMode(), ViewMode::list);
    model->changeViewMode(ViewMode::column);
    model->changeViewMode(ViewMode::icon); // focus on the shown folder itself: no navigation
    EXPECT_EQ(model->navigationHistory().size(), 2);
    waitLoaded(*model);

    model->goBack();
    waitLoaded(*model);
    const auto item = [&](const char *name) {
        for (const FileItemPtr &entry : model->items())
            if (entry->name() == QLatin1String(name))
                return entry;
        return FileItemPtr();
    };
    const FileItemPtr doc = item("doc.txt"), toTool = item("to-tool"), toTarget = item("to-target");
    model->openItem(doc);
    model->openItem(toTool);
    EXPECT_EQ(opened, (QList<QUrl>{doc->url(), toTool->url()}));
    model->openItem(toTarget);
    EXPECT_EQ(model->currentURL(), urlOf(tree.path("target")));
}

TEST_F(BrowserViewModelTest, OutlineChildrenAreReadOnceAndSortedAnew)
{
    tree.file("shown/folder/b", QByteArray(1, 'x'));
    tree.file("shown/folder/a", QByteArray(5, 'x'));
    tree.file("shown/file");
    auto model = makeModel(urlOf(tree.path("shown")));
    const FileItemPtr folder = model->items().at(0);
    const FileItemPtr file = model->items().at(1);
    EXPECT_TRUE(model->childItems(file).isEmpty());

    QSignalSpy loaded(model.get(), &BrowserViewModel::childItemsLoaded);
    EXPECT_TRUE(model->childItems(folder).isEmpty()); // read on a worker
    EXPECT_TRUE(model->childItems(folder).isEmpty()); // still one read
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    drainEvents();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(namesOf(model->childItems(folder)), (QStringList{"a", "b"}));
    const FileItemPtr cachedA = model->childItems(folder).at(0);
    EXPECT_EQ(model->childItems(folder).at(0).get(), cachedA.get()); // served from the cache

    waitForItems(*model, [&] { model->applySortDescriptor({"size", true}); });
    EXPECT_TRUE(model->childItems(folder).isEmpty()); // forgotten, read again
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 2; }));
    EXPECT_EQ(namesOf(model->childItems(folder)), (QStringList{"b", "a"}));

    model->markFolderExpanded(folder);
    model->markFolderExpanded(file);
    EXPECT_EQ(model->expandedFolders(), QSet<QUrl>{folder->url()});
}

// A sort on a worker is lent the shown items (a new order of the shown folder) or a fresh listing
// (one read while the order changed) and hands them back with its answer: the worker keeps none,
// so items the model lets go meanwhile are freed on the main thread (a loan still holding items
// when its worker ends aborts a debug build).
TEST_F(BrowserViewModelTest, ItemsSortedOnAWorkerComeBackToTheMainThread)
{
    tree.file("shown/a", QByteArray(3, 'x'));
    tree.file("shown/b", QByteArray(1, 'x'));
    tree.file("shown/c", QByteArray(2, 'x'));
    auto model = makeModel(urlOf(tree.path("shown")));

    waitForItems(*model, [&] { model->applySortDescriptor({"size", true}); });
    EXPECT_EQ(namesOf(model->items()), (QStringList{"b", "c", "a"}));

    // A listing read in the order before is sorted again on a worker before it is shown.
    model->reloadContents();
    model->applySortDescriptor({"size", false});
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading() && namesOf(model->items()) == QStringList{"a", "c", "b"}; }));
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    EXPECT_EQ(namesOf(model->items()), (QStringList{"a", "c", "b"}));
}

// A folder row read again in place (its parent's watcher saw it change) keeps the children read
// for the outline only while it is the same folder with the same contents: a new mode keeps
// them, a new entry (a new modification date) has them read again.
TEST_F(BrowserViewModelTest, AFolderReadAgainInPlaceKeepsItsChildrenOnlyWhileUnchanged)
{
    tree.file("shown/folder/a");
    tree.file("shown/file");
    auto model = makeModel(urlOf(tree.path("shown")));
    QSignalSpy loaded(model.get(), &BrowserViewModel::childItemsLoaded);
    model->childItems(model->items().at(0));
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    const QByteArray folder = QFile::encodeName(tree.path("shown/folder"));
    const auto readAgain = [&](const std::function<void()> &change) {
        const FileItemPtr before = model->items().at(0);
        change();
        EXPECT_TRUE(waitUntil([&] { return model->items().at(0) != before; }));
        return model->items().at(0);
    };

    const FileItemPtr chmodded = readAgain([&] { ASSERT_EQ(::chmod(folder.constData(), 0750), 0); });
    ASSERT_TRUE(chmodded->cachedChildren());
    EXPECT_EQ(namesOf(*chmodded->cachedChildren()), QStringList{"a"});

    const FileItemPtr written = readAgain([&] {
        tree.file("shown/folder/b");
        setModified(tree.path("shown/folder"), QDateTime::fromSecsSinceEpoch(978'307'200));
    });
    EXPECT_FALSE(written->cachedChildren());
    EXPECT_TRUE(model->childItems(written).isEmpty()); // read on a worker
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 2; }));
    EXPECT_EQ(namesOf(model->childItems(written)), (QStringList{"a", "b"}));
}

TEST_F(BrowserViewModelTest, CollapsingForgetsTheFoldersBelowByWholeComponents)
{
    auto model = makeModel(urlOf(tree.folder("shown")));
    const FileItemPtr a = FileItem::make(urlOf(tree.folder("shown/a")));
    const FileItemPtr ab = FileItem::make(urlOf(tree.folder("shown/a/b")));
    const FileItemPtr sibling = FileItem::make(urlOf(tree.folder("shown/ab")));
    for (const FileItemPtr &folder : {a, ab, sibling})
        model->markFolderExpanded(folder);
    model->markFolderCollapsed(a);
    EXPECT_EQ(model->expandedFolders(), QSet<QUrl>{sibling->url()});
}

TEST_F(BrowserViewModelTest, FilesStillBeingWrittenAreListedOnceInTheirPlace)
{
    tree.file("shown/a.txt");
    tree.file("shown/c.txt");
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{QUuid::createUuid(), "Copy", false,
        Progress::create(1), {}, {}, "b.txt", time.now(), std::nullopt, std::nullopt});
    tracker.registerOperation(info);
    tracker.registerDestination(QFile::encodeName(tree.path("shown/b.txt")), info->id, 10, false,
                                QFile::encodeName(tree.path("shown/b.txt")));
    auto model = makeModel(urlOf(tree.path("shown")));
    EXPECT_EQ(namesOf(model->items()), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(model->items().at(1)->isInProgress());

    tree.file("shown/b.txt");
    waitForItems(*model, [&] { model->reloadContents(); });
    EXPECT_EQ(namesOf(model->items()), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_FALSE(model->items().at(1)->isInProgress());
}

// An extraction that fails (or is cancelled) never makes its result: the placeholder row it had
// goes when its destination ends, without waiting for another change of the folder.
TEST_F(BrowserViewModelTest, APlaceholderGoesWhenItsOperationEndsWithoutTheItem)
{
    tree.file("shown/a.txt");
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{QUuid::createUuid(), "Extract", true,
        Progress::create(1), {}, {}, "pack", time.now(), std::nullopt, std::nullopt});
    tracker.registerOperation(info);
    tracker.registerDestination(QFile::encodeName(tree.path("shown/.Vellumarch-extract")), info->id, 10, true,
                                QFile::encodeName(tree.path("shown/pack")));
    auto model = makeModel(urlOf(tree.path("shown")));
    ASSERT_EQ(namesOf(model->items()), (QStringList{"pack", "a.txt"}));
    ASSERT_TRUE(model->items().at(0)->isInProgress());

    tracker.unregisterDestination(QFile::encodeName(tree.path("shown/.Vellumarch-extract")));
    EXPECT_EQ(namesOf(model->items()), QStringList{"a.txt"});
}

TEST_F(BrowserViewModelTest, TheDropZonesBookkeepingIsNotListedInsideIt)
{
    services.dropZone = {QFile::encodeName(tree.path("DropZone")), {"dropzone_metadata.json", "README.txt"}};
    for (const char *folder : {"DropZone", "DropZone/inner", "DropZone2"}) {
        tree.file(QStringLiteral("%1/README.txt").arg(folder));
        tree.file(QStringLiteral("%1/dropzone_metadata.json").arg(folder));
        tree.file(QStringLiteral("%1/kept.txt").arg(folder));
    }
    auto model = makeModel(urlOf(tree.path("DropZone/inner")));
    EXPECT_EQ(namesOf(model->items()), QStringList{"kept.txt"});
    model->navigate(urlOf(tree.path("DropZone")));
    waitLoaded(*model);
    EXPECT_EQ(namesOf(model->items()), (QStringList{"inner", "kept.txt"}));
    model->navigate(urlOf(tree.path("DropZone2")));
    waitLoaded(*model);
    EXPECT_EQ(namesOf(model->items()), (QStringList{"dropzone_metadata.json", "kept.txt", "README.txt"}));
}

} // namespace
