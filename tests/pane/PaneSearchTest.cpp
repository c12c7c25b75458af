#include "PaneFixture.h"

#include "browser/SearchManager.h"
#include "model/AppNotification.h"
#include "pane/PaneSearch.h"
#include "pane/SearchFilterBarView.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/BusyIndicator.h"
#include "support/FileOperationsSettled.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QToolButton>

namespace {

QStringList namesOf(const FileItemList &items)
{
    QStringList names;
    for (const FileItemPtr &item : items)
        names << item->name();
    names.sort();
    return names;
}

// Panes whose searches run on the fake clock with a search engine of their own. The indexed
// query sees only what the test lets it see: by default the same tree, or, with indexEmpty, an
// empty index (a folder with nothing in it), as when the index has not caught up yet.
class PaneSearchTest : public PaneFixture
{
protected:
    SearchManager search{time};
    TempTree computer;
    TempTree emptyIndex;
    bool indexEmpty = false;
    int queriesStarted = 0;

    void SetUp() override
    {
        tree.file(QStringLiteral("alpha.txt"), "nothing here");
        tree.file(QStringLiteral("alpine.md"), "a plan for the mountains");
        tree.file(QStringLiteral("docs/alpha-notes.txt"), "the Plan is ready");
        tree.file(QStringLiteral("docs/beta.txt"), "no match");
        computer.file(QStringLiteral("alpha-elsewhere.txt"));
        search.setQuerySetup([this](MetadataQuery &query) {
            ++queriesStarted;
            query.setLocateDatabase(LocateDatabase(computer.path(QStringLiteral("no-index.db"))));
            const QByteArray computerRoot = QFile::encodeName(indexEmpty ? emptyIndex.root() : computer.root());
            query.setLocalComputerRoots([computerRoot] { return QList<QByteArray>{computerRoot}; });
            if (indexEmpty && !query.searchScopes().isEmpty())
                query.setSearchScopes({QFile::encodeName(emptyIndex.root())});
        });
    }

    void TearDown() override
    {
        search.stopSearch();
        settle();
    }

    PaneEnvironment searchEnvironment(int slideMs = 0)
    {
        PaneEnvironment env = environment();
        env.searchManager = &search;
        env.searchBarSlideMs = slideMs;
        return env;
    }

    std::unique_ptr<PaneContainerViewController> makeSearchPane(const QString &relative = {}, int slideMs = 0)
    {
        return makePaneIn(url(relative), searchEnvironment(slideMs));
    }

    static void settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
    }

    // Waits until the pane's search has delivered (the model no longer loading).
    static bool waitForResults(PaneContainerViewController &pane)
    {
        const bool done = waitUntil([&] { return !pane.viewModel()->isLoading(); });
        drainEvents();
        return done;
    }

    static void setAttributes(PaneContainerViewController &pane, SearchAttribute attributes)
    {
        pane.paneSearch().searchFilterBarDidChangeAttributes(attributes);
    }
};

TEST_F(PaneSearchTest, NamesInTheFolderAreSearchedAtEveryKeyWithoutWaiting)
{
    auto pane = makeSearchPane();
    for (const QString &query : {QStringLiteral("a"), QStringLiteral("al"), QStringLiteral("alp")}) {
        pane->updateSearchQuery(query);
        EXPECT_FALSE(pane->paneSearch().hasPendingDebouncedSearch()) << query.toStdString();
        EXPECT_TRUE(pane->viewModel()->isLoading());
        ASSERT_NE(pane->searchFilterBarView(), nullptr);
        EXPECT_TRUE(pane->searchFilterBarView()->progressIndicator()->isAnimating());
    }
    ASSERT_TRUE(waitForResults(*pane));
    EXPECT_EQ(namesOf(pane->viewModel()->items()),
              (QStringList{"alpha-notes.txt", "alpha.txt", "alpine.md"}));
    EXPECT_FALSE(pane->searchFilterBarView()->progressIndicator()->isAnimating());
    EXPECT_EQ(queriesStarted, 0);
    EXPECT_EQ(pane->viewModel()->currentURL(), url({}));
}

TEST_F(PaneSearchTest, OtherSearchesRunOneIndexedQueryAfterTheLastKey)
{
    struct Case { const char *label; SearchScope scope; SearchAttribute attributes; QString typed; QStringList found; };
    const Case cases[] = {
        {"contents in the folder", SearchScope::currentFolder, SearchAttribute::content, "plan",
         {"alpha-notes.txt", "alpine.md"}},
        {"names on the whole computer", SearchScope::thisMac, SearchAttribute::name, "alpha", {"alpha-elsewhere.txt"}},
        {"names and tags in the folder", SearchScope::currentFolder, SearchAttribute::name | SearchAttribute::tags,
         "alpi", {"alpine.md"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        queriesStarted = 0;
        auto pane = makeSearchPane();
        pane->updateSearchQuery(QStringLiteral("x"));
        pane->paneSearch().searchFilterBarDidChangeScope(c.scope);
        setAttributes(*pane, c.attributes);
        const QString last = c.typed;
        for (int i = 1; i <= last.size(); ++i) {
            pane->updateSearchQuery(last.left(i));
            EXPECT_TRUE(pane->searchFilterBarView()->progressIndicator()->isAnimating());
            time.advance(300); // faster than the debounce
        }
        EXPECT_EQ(queriesStarted, 0);
        EXPECT_EQ(search.metadataQuery(), nullptr);
        time.advance(100);
        ASSERT_EQ(queriesStarted, 1);
        ASSERT_NE(search.metadataQuery(), nullptr);
        EXPECT_EQ(search.metadataQuery()->searchScopes().isEmpty(), c.scope == SearchScope::thisMac);
        ASSERT_TRUE(waitForResults(*pane));
        EXPECT_EQ(namesOf(pane->viewModel()->items()), c.found);
        EXPECT_FALSE(pane->searchFilterBarView()->progressIndicator()->isAnimating());
        pane->exitSearchMode();
        settle();
        owner.panes.removeOne(pane.get());
        owner.active = nullptr;
    }
}

TEST_F(PaneSearchTest, AnEmptyIndexedAnswerReadsTheFilesOnlyForAContentSearchInTheFolder)
{
    indexEmpty = true;
    struct Case { const char *label; SearchScope scope; bool sequential; QStringList found; };
    const Case cases[] = {
        {"folder, reading on", SearchScope::currentFolder, true, {"alpha-notes.txt", "alpine.md"}},
        {"folder, reading off", SearchScope::currentFolder, false, {}},
        {"whole computer", SearchScope::thisMac, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        auto pane = makeSearchPane();
        pane->updateSearchQuery(QStringLiteral("plan"));
        pane->paneSearch().searchFilterBarDidChangeScope(c.scope);
        pane->paneSearch().searchFilterBarDidChangeSequentialSearch(c.sequential);
        setAttributes(*pane, SearchAttribute::name | SearchAttribute::content);
        time.advance(PaneSearch::debounceMs);
        ASSERT_TRUE(waitForResults(*pane));
        EXPECT_EQ(namesOf(pane->viewModel()->items()), c.found);
        pane->exitSearchMode();
        settle();
        owner.panes.removeOne(pane.get());
        owner.active = nullptr;
    }
}

TEST_F(PaneSearchTest, ExitReturnsToTheFolderWithoutSelectionOrHistoryAndTellsTheWindow)
{
    auto pane = makeSearchPane(QStringLiteral("docs"));
    pane->viewModel()->updateSelection(listed(*pane, QStringLiteral("docs/beta.txt")), false);
    const QList<QUrl> history = pane->viewModel()->navigationHistory();
    QList<QObject *> exits;
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::searchModeExited, &context,
                                             [&](const Notification &note) { exits << note.sender(); });

    pane->updateSearchQuery(QStringLiteral("alpha"));
    ASSERT_TRUE(waitForResults(*pane));
    EXPECT_EQ(namesOf(pane->viewModel()->items()), QStringList{"alpha-notes.txt"});
    pane->updateSearchQuery(QString()); // the field emptied
    EXPECT_EQ(exits, QList<QObject *>{pane.get()});
    EXPECT_FALSE(pane->viewModel()->isSearchMode());
    EXPECT_EQ(pane->searchFilterBarView(), nullptr);
    waitForListing(*pane);
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("docs")));
    EXPECT_EQ(namesOf(pane->viewModel()->items()), (QStringList{"alpha-notes.txt", "beta.txt"}));
    EXPECT_TRUE(pane->viewModel()->selectedItems().isEmpty());
    EXPECT_EQ(pane->viewModel()->navigationHistory(), history);

    // Outside search mode, an empty query and the close request do nothing.
    pane->updateSearchQuery(QString());
    pane->exitSearchMode();
    EXPECT_EQ(exits.size(), 1);
}

// Results replace the items the pane showed: a file selected before that is not among them is
// no longer the pane's selection (Delete and Get Info would act on a row nobody sees), and one
// selected among the results stays selected as the folder comes back only while the view shows it
// so. In every view, the pane's selection is what the view shows selected.
TEST_F(PaneSearchTest, TheSelectionIsWhatTheViewShowsAsResultsComeAndGo)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        SCOPED_TRACE(int(mode));
        auto pane = makeSearchPane();
        showMode(*pane, mode);
        const auto settled = [&] {
            settle();
            time.advance(500);
            settle();
        };
        const auto expectSelection = [&](const QStringList &names, const char *when) {
            EXPECT_TRUE(waitUntil([&] { return shownSelection(*pane) == names; })) << when;
            settled();
            QStringList held = selectedNames(*pane);
            held.sort();
            EXPECT_EQ(held, names) << when;
        };
        pane->selectURLsInCurrentView({url(QStringLiteral("alpine.md"))}, false, false);
        settled();
        expectSelection({QStringLiteral("alpine.md")}, "before the search");

        pane->updateSearchQuery(QStringLiteral("alpha"));
        ASSERT_TRUE(waitForResults(*pane));
        ASSERT_TRUE(waitUntil([&] { return pane->viewModel()->items().size() == 2; }));
        expectSelection({}, "in results without the selected file");

        pane->selectURLsInCurrentView({url(QStringLiteral("alpha.txt"))}, false, false);
        expectSelection({QStringLiteral("alpha.txt")}, "a result selected");

        pane->updateSearchQuery(QString());
        waitForListing(*pane);
        settled();
        const QStringList shown = shownSelection(*pane);
        EXPECT_TRUE(shown.isEmpty() || shown == QStringList{QStringLiteral("alpha.txt")}) << shown.join(',').toStdString();
        expectSelection(shown, "back in the folder");
        owner.panes.clear();
        owner.active = nullptr;
    }

    // A file selected three folders deep in the column view: the results replace the first
    // column, and the chain goes back to it. What the deeper columns selected is no longer the
    // pane's: nothing is selected, and Move to Trash trashes nothing.
    const QString deep = QStringLiteral("one/two/three/gamma.txt");
    tree.file(deep);
    auto pane = makeSearchPane();
    showMode(*pane, ViewMode::column);
    auto *columns = qobject_cast<ColumnViewController *>(pane->currentViewController());
    ASSERT_NE(columns, nullptr);
    columns->restorePath(url(QStringLiteral("one/two/three")));
    bool opened = false;
    columns->performAfterColumnsSettle([&opened] { opened = true; });
    ASSERT_TRUE(waitUntil([&] { return opened; }));
    ASSERT_EQ(columns->columnURLs().size(), 4);
    pane->selectURLsInCurrentView({url(deep)}, false, false);
    ASSERT_TRUE(waitUntil([&] { return selectedNames(*pane) == QStringList{QStringLiteral("gamma.txt")}; }));

    pane->updateSearchQuery(QStringLiteral("alpha"));
    ASSERT_TRUE(waitForResults(*pane));
    ASSERT_TRUE(waitUntil([&] { return pane->viewModel()->items().size() == 2; }));
    settle();
    time.advance(500);
    settle();
    EXPECT_EQ(columns->columnViews().size(), 1) << "the results show from the first column";
    EXPECT_EQ(selectedNames(*pane), QStringList()) << "deep in the search results";
    pane->deleteSelectedItems();
    ASSERT_TRUE(waitForFileOperationsToSettle());
    EXPECT_TRUE(QFile::exists(tree.path(deep))) << "Move to Trash trashed the file of a deeper column";
}

TEST_F(PaneSearchTest, ReloadsWhileSearchingSearchAgainInsteadOfListingTheFolder)
{
    auto pane = makeSearchPane();
    pane->updateSearchQuery(QStringLiteral("alpha"));
    ASSERT_TRUE(waitForResults(*pane));
    EXPECT_EQ(namesOf(pane->viewModel()->items()), (QStringList{"alpha-notes.txt", "alpha.txt"}));

    // A new file makes the folder's watcher reload: the search runs again and finds it.
    tree.file(QStringLiteral("alphabet.txt"));
    ASSERT_TRUE(waitUntil([&] { return pane->viewModel()->items().size() == 3; }));
    settle();
    EXPECT_EQ(namesOf(pane->viewModel()->items()), (QStringList{"alpha-notes.txt", "alpha.txt", "alphabet.txt"}));

    // The window's reload and the reloads after operations go the same way.
    pane->reloadContents();
    ASSERT_TRUE(waitForResults(*pane));
    settle();
    EXPECT_EQ(namesOf(pane->viewModel()->items()), (QStringList{"alpha-notes.txt", "alpha.txt", "alphabet.txt"}));
    EXPECT_TRUE(pane->viewModel()->isSearchMode());
}

TEST_F(PaneSearchTest, AListingUnderWayWhenTheSearchBeginsNeverReplacesTheResults)
{
    auto pane = makeSearchPane();
    pane->viewModel()->reloadContents(); // a listing on a worker
    pane->updateSearchQuery(QStringLiteral("beta"));
    ASSERT_TRUE(waitForResults(*pane));
    settle();
    EXPECT_EQ(namesOf(pane->viewModel()->items()), QStringList{"beta.txt"});
}

TEST_F(PaneSearchTest, LeavingAfterTheFolderWentAwayShowsItsNearestExistingAncestor)
{
    tree.file(QStringLiteral("deep/er/alpha-deep.txt"));
    auto pane = makeSearchPane(QStringLiteral("deep/er"));
    pane->updateSearchQuery(QStringLiteral("alpha"));
    ASSERT_TRUE(waitForResults(*pane));
    ASSERT_TRUE(QDir(tree.path(QStringLiteral("deep"))).removeRecursively());
    pane->exitSearchMode();
    waitForListing(*pane);
    EXPECT_EQ(pane->viewModel()->currentURL(), url({}));
    EXPECT_FALSE(namesOf(pane->viewModel()->items()).contains(QStringLiteral("alpha-deep.txt")));
}

TEST_F(PaneSearchTest, GoingToAnotherFolderEndsTheSearchThere)
{
    auto pane = makeSearchPane();
    int exits = 0;
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::searchModeExited, &context,
                                             [&](const Notification &) { ++exits; });
    pane->updateSearchQuery(QStringLiteral("alpha"));
    ASSERT_TRUE(waitForResults(*pane));
    const FileItemPtr docs = FileItem::make(url(QStringLiteral("docs")));
    pane->navigateIntoItem(docs);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(pane->viewModel()->isSearchMode());
    EXPECT_EQ(pane->searchFilterBarView(), nullptr);
    waitForListing(*pane);
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("docs")));
    EXPECT_EQ(namesOf(pane->viewModel()->items()), (QStringList{"alpha-notes.txt", "beta.txt"}));
}

TEST_F(PaneSearchTest, ResultsOfAnEndedOrReplacedSearchAreDropped)
{
    auto pane = makeSearchPane();
    setAttributes(*pane, SearchAttribute::content);
    // A content query answered, then replaced by a newer one before its results are applied.
    pane->updateSearchQuery(QStringLiteral("plan"));
    time.advance(PaneSearch::debounceMs);
    pane->updateSearchQuery(QStringLiteral("mountains"));
    time.advance(PaneSearch::debounceMs);
    ASSERT_TRUE(waitForResults(*pane));
    settle();
    EXPECT_EQ(namesOf(pane->viewModel()->items()), QStringList{"alpine.md"});

    // A search that ends while its query runs leaves the folder's listing alone.
    pane->updateSearchQuery(QStringLiteral("ready"));
    time.advance(PaneSearch::debounceMs);
    pane->exitSearchMode();
    settle();
    waitForListing(*pane);
    EXPECT_EQ(namesOf(pane->viewModel()->items()), (QStringList{"alpha.txt", "alpine.md", "docs"}));
    EXPECT_EQ(pane->paneSearch().hasPendingDebouncedSearch(), false);
}

TEST_F(PaneSearchTest, TheBarSlidesInBelowTheIndicatorKeepsItsChoicesAndStartsAfreshNextTime)
{
    auto pane = makeSearchPane();
    const int contentTop = pane->contentContainerView()->geometry().top();
    pane->updateSearchQuery(QStringLiteral("al"));
    SearchFilterBarView *bar = pane->searchFilterBarView();
    ASSERT_NE(bar, nullptr);
    drainEvents();
    EXPECT_EQ(bar->geometry(), QRect(0, contentTop, 700, PaneSearch::barHeight));
    EXPECT_EQ(pane->contentContainerView()->geometry().top(), contentTop + PaneSearch::barHeight);
    EXPECT_EQ(bar->scopeButton(SearchScope::currentFolder)->text(),
              L10n::format(QStringLiteral("search.scope.currentFolder.namedFormat"), {QDir(tree.root()).dirName()}));

    bar->contentButton()->click();
    bar->sequentialButton()->click(); // reading off
    bar->scopeButton(SearchScope::thisMac)->click();
    pane->updateSearchQuery(QStringLiteral("alp"));
    EXPECT_EQ(pane->searchFilterBarView(), bar);
    EXPECT_EQ(pane->viewModel()->searchScope(), SearchScope::thisMac);
    EXPECT_EQ(pane->viewModel()->searchAttributes(), SearchAttribute::name | SearchAttribute::content);
    EXPECT_TRUE(bar->contentButton()->isChecked());

    pane->exitSearchMode();
    drainEvents();
    EXPECT_EQ(pane->contentContainerView()->geometry().top(), contentTop);
    pane->updateSearchQuery(QStringLiteral("al"));
    SearchFilterBarView *next = pane->searchFilterBarView();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->currentScope(), SearchScope::currentFolder);
    EXPECT_EQ(next->currentAttributes(), SearchAttribute::name);
    // The model kept its reading switch off; the new bar shows the same.
    EXPECT_FALSE(pane->viewModel()->sequentialSearchEnabled());
    EXPECT_FALSE(next->isSequentialSearchEnabled());
    EXPECT_FALSE(next->sequentialButton()->isChecked());
    next->closeButton()->click();
    EXPECT_FALSE(pane->viewModel()->isSearchMode());
}

TEST_F(PaneSearchTest, AQueryWhileTheBarSlidesOutKeepsTheBar)
{
    auto pane = makeSearchPane({}, 60000); // slides that never end within the test
    pane->updateSearchQuery(QStringLiteral("al"));
    SearchFilterBarView *bar = pane->searchFilterBarView();
    ASSERT_NE(bar, nullptr);
    pane->paneSearch().searchFilterBarDidChangeScope(SearchScope::thisMac);
    pane->exitSearchMode();
    EXPECT_TRUE(pane->paneSearch().isBarSlidingOut());
    EXPECT_EQ(pane->searchFilterBarView(), bar);

    pane->updateSearchQuery(QStringLiteral("alp"));
    EXPECT_FALSE(pane->paneSearch().isBarSlidingOut());
    EXPECT_EQ(pane->searchFilterBarView(), bar);
    EXPECT_TRUE(pane->viewModel()->isSearchMode());
    // The kept bar shows what the model searches with after the exit reset it.
    EXPECT_EQ(bar->currentScope(), SearchScope::currentFolder);
    EXPECT_TRUE(bar->scopeButton(SearchScope::currentFolder)->isChecked());
    drainEvents();
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(PaneSearchTest, ThePaneOwnsTheSearchStateOnlyWhileItLives)
{
    auto pane = makeSearchPane();
    setAttributes(*pane, SearchAttribute::content);
    pane->updateSearchQuery(QStringLiteral("plan"));
    pane.reset(); // a pending debounced search must not outlive the pane
    owner.panes.clear();
    time.advance(PaneSearch::debounceMs);
    EXPECT_EQ(queriesStarted, 0);
}

} // namespace
