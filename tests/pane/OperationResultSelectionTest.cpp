#include "FakeSelectionHost.h"

#include "model/AppNotification.h"
#include "pane/NewItemRenameRetry.h"
#include "pane/OperationResultSelection.h"
#include "pane/RenameReselection.h"
#include "pane/SelectionURLs.h"
#include "platform/NotificationCenter.h"
#include "platform/UserInputMonitor.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/ui/ReportedUserInput.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcutEvent>

#include <gtest/gtest.h>

namespace {

// Runs its command when its shortcut is delivered, as a menu item does.
class MenuItemStandIn : public QObject
{
public:
    explicit MenuItemStandIn(std::function<void()> command)
        : m_command(std::move(command))
    {}

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return QObject::event(event);
        m_command();
        return true;
    }

private:
    std::function<void()> m_command;
};

class OperationResultSelectionTest : public testing::Test
{
protected:
    TempTree tree;
    FakeTime time;
    std::unique_ptr<BrowserViewModel> model;
    std::unique_ptr<FakeSelectionHost> host;
    ActivationSuppressionCount suppression;
    std::unique_ptr<OperationResultSelection> selection;

    void SetUp() override
    {
        tree.file(QStringLiteral("a.txt"));
        tree.file(QStringLiteral("b.txt"));
        tree.file(QStringLiteral("c.txt"));
        tree.file(QStringLiteral("sub/deep.txt"));
        tree.file(QStringLiteral("other/x.txt"));
        model = std::make_unique<BrowserViewModel>(url(QString()));
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        model->setItems({});
        host = std::make_unique<FakeSelectionHost>(*model);
        selection = std::make_unique<OperationResultSelection>(*host, time, suppression);
    }

    QUrl url(const QString &relative) const
    {
        return QUrl::fromLocalFile(relative.isEmpty() ? tree.root() : tree.path(relative));
    }
    FileItemPtr item(const QString &relative) const { return FileItem::make(url(relative)); }

    FakeFileView &show(ViewMode mode)
    {
        host->view = std::make_unique<FakeFileView>(mode, *model, time);
        return *host->view;
    }

    QList<QUrl> selectedURLs() const
    {
        QList<QUrl> urls;
        for (const FileItemPtr &selected : model->selectedItems().items())
            urls << selected->url();
        return urls;
    }

    void postListing() { NotificationCenter::shared().post(AppNotification::directoryChanged, model.get()); }
};

// scheduleSelection: attempts at 0, 0.06, 0.18 ... 1.32 s, each gap counted from the previous.
TEST_F(OperationResultSelectionTest, ScheduledSelectionRetriesUntilListedAndLowersSuppressionOnce)
{
    struct Case
    {
        const char *name;
        int listedAtAttempt; // 0: never
        bool makeFirstResponder;
        QList<qint64> attemptTimes;
        bool selected;
    };
    const QList<Case> cases = {
        {"at once", 1, false, {0}, true},
        {"third attempt", 3, false, {0, 60, 180}, true},
        {"never, without focus", 0, false, {0, 60, 180, 360, 600, 840, 1080, 1320}, false},
        {"never, with focus", 0, true, {0, 60, 180, 360, 600, 840, 1080, 1320}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeFileView &view = show(ViewMode::icon);
        host->lateItems = {item(QStringLiteral("a.txt")), item(QStringLiteral("b.txt"))};
        host->listsLateItemsAtSelectCall = c.listedAtAttempt;
        int completions = 0;
        selection->scheduleSelection({url(QStringLiteral("a.txt")), url(QStringLiteral("b.txt"))}, c.makeFirstResponder,
                                     0, true, [&] { ++completions; });
        EXPECT_EQ(suppression.value(), c.makeFirstResponder ? 0 : 1);
        time.advance(2000);
        EXPECT_EQ(view.times(QStringLiteral("selectItems")), c.attemptTimes);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(suppression.value(), 0);
        EXPECT_EQ(selectedURLs().size(), c.selected ? 2 : 0);
        for (const auto &[urls, focus] : host->selectCalls)
            EXPECT_EQ(focus, c.makeFirstResponder);
    }
}

TEST_F(OperationResultSelectionTest, SelectionOfASupersededRestoreEndsAtItsNextAttempt)
{
    struct Case
    {
        const char *name;
        int newSequence;
        std::optional<int> newPending;
    };
    for (const Case &c : {Case{"newer switch", 8, 8}, Case{"restore finished", 7, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeFileView &view = show(ViewMode::list);
        host->restoreSequence = 7;
        host->pendingRestoreSequence = 7;
        int completions = 0;
        selection->scheduleSelection({url(QStringLiteral("a.txt"))}, false, 7, false, [&] { ++completions; });
        time.advance(0);
        EXPECT_EQ(view.count(QStringLiteral("selectItems")), 1);
        host->restoreSequence = c.newSequence;
        host->pendingRestoreSequence = c.newPending;
        time.advance(60);
        EXPECT_EQ(view.count(QStringLiteral("selectItems")), 1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(suppression.value(), 0);
        time.advance(2000);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(OperationResultSelectionTest, EmptyListCompletesAtOnceAndAGonePaneNeverCompletes)
{
    int completions = 0;
    selection->scheduleSelection({}, false, 0, true, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(suppression.value(), 0);
    EXPECT_EQ(time.pendingCount(), 0);

    show(ViewMode::icon);
    selection->scheduleSelection({url(QStringLiteral("a.txt"))}, false, 0, true, [&] { ++completions; });
    EXPECT_EQ(suppression.value(), 1);
    selection.reset();
    time.advance(2000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(suppression.value(), 0);
}

// The list view: 8 tries 0.08 s apart, each failed one reloading again.
TEST_F(OperationResultSelectionTest, ListViewTriesAfterEachReloadUntilEveryResultIsListed)
{
    struct Case
    {
        int listedFromReload; // 0: never
        int attempts;
        bool selected;
    };
    for (const Case &c : {Case{1, 1, true}, Case{3, 3, true}, Case{8, 8, true}, Case{0, 8, false}}) {
        SCOPED_TRACE(c.listedFromReload);
        SetUp();
        FakeFileView &view = show(ViewMode::list);
        host->listed = {item(QStringLiteral("c.txt"))};
        host->lateItems = {item(QStringLiteral("a.txt")), item(QStringLiteral("b.txt"))};
        host->listsLateItemsAtReload = c.listedFromReload;
        model->setSelectedItems({item(QStringLiteral("c.txt"))});
        selection->selectItemsAfterOperation({url(QStringLiteral("a.txt")), url(QStringLiteral("b.txt"))});
        // What the view draws stays the pane's until the results are selected.
        EXPECT_EQ(selectedURLs(), QList<QUrl>{url(QStringLiteral("c.txt"))});
        time.advance(2000);
        QList<qint64> expected;
        for (int n = 1; n <= c.attempts; ++n)
            expected << n * 80;
        EXPECT_EQ(view.times(QStringLiteral("trySelectItems")), expected);
        EXPECT_EQ(host->reloads, c.attempts);
        EXPECT_EQ(selectedURLs().size(), c.selected ? 2 : 1);
    }
}

// Results listed late (a paste of thousands) are tried again and again; a key that chose meanwhile
// is the person's answer and no later attempt selects the results over it (Home then Down after
// a paste: the results came back selected, and a copy took them all). The input that began the
// run is not such an answer. The list view's retries and an archive result's alike.
TEST_F(OperationResultSelectionTest, RetriesStopOnceThePersonHasChosenSinceTheResultsCame)
{
    enum class Chooser { nobody, aLaterKey, aLaterShortcut, theInputThatBeganTheRun };
    struct Case
    {
        const char *name;
        bool archive;
        Chooser chooser;
        QStringList selected;
    };
    const QList<Case> cases = {
        {"list, nobody chooses", false, Chooser::nobody, {"a.txt", "b.txt"}},
        {"list, Down after the run began", false, Chooser::aLaterKey, {"c.txt"}},
        {"list, Select All's shortcut after the run began", false, Chooser::aLaterShortcut, {"c.txt"}},
        {"list, the input that began the run", false, Chooser::theInputThatBeganTheRun, {"a.txt", "b.txt"}},
        {"archive, nobody chooses", true, Chooser::nobody, {"a.txt"}},
        {"archive, Down after the run began", true, Chooser::aLaterKey, {"c.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        show(ViewMode::list);
        host->listed = {item(QStringLiteral("c.txt"))};
        host->lateItems = {item(QStringLiteral("a.txt")), item(QStringLiteral("b.txt"))};
        host->listsLateItemsAtReload = 3;
        const auto choose = [&] {
            model->setSelectedItems({host->listed.first()});
            selection->notePersonsSelectionChange(UserInputMonitor::shared().currentInput());
        };
        {
            const UserInputMonitor::Scope paste;
            if (c.archive)
                selection->selectArchiveResult(url(QStringLiteral("a.txt")));
            else
                selection->selectItemsAfterOperation({url(QStringLiteral("a.txt")), url(QStringLiteral("b.txt"))});
            if (c.chooser == Chooser::theInputThatBeganTheRun)
                choose();
        }
        time.advance(100); // the first attempt found the results not listed yet
        ASSERT_TRUE(selectedURLs().isEmpty() || c.chooser == Chooser::theInputThatBeganTheRun);
        if (c.chooser == Chooser::aLaterKey) {
            const UserInputMonitor::Scope down;
            choose();
        }
        if (c.chooser == Chooser::aLaterShortcut) {
            // Select All's menu item, as the application hands it its matched shortcut.
            const ReportedUserInput person;
            MenuItemStandIn selectAll(choose);
            QShortcutEvent matched(QKeySequence::SelectAll, 1);
            QCoreApplication::sendEvent(&selectAll, &matched);
        }
        time.advance(2000);
        QStringList names;
        for (const QUrl &selected : selectedURLs())
            names << selected.fileName();
        names.sort();
        EXPECT_EQ(names, c.selected);
    }
}

TEST_F(OperationResultSelectionTest, ResultListsAreDeduplicatedAndSpreadResultsRevealTheFirstFolder)
{
    struct Case
    {
        const char *name;
        QList<QUrl> urls;
        QUrl shownFolder;
        QList<QUrl> selectedFirst;
    };
    const QList<Case> cases = {
        {"a URL twice", {url(QStringLiteral("a.txt")), url(QStringLiteral("a.txt"))}, url({}), {url(QStringLiteral("a.txt"))}},
        {"two folders", {url(QStringLiteral("other/x.txt")), url(QStringLiteral("a.txt"))}, url(QStringLiteral("other")),
         {url(QStringLiteral("other/x.txt"))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        show(ViewMode::icon);
        selection->selectItemsAfterOperation(c.urls);
        time.advance(0);
        EXPECT_EQ(model->currentURL(), c.shownFolder);
        ASSERT_FALSE(host->selectCalls.isEmpty());
        EXPECT_EQ(host->selectCalls.first().first, c.selectedFirst);
        EXPECT_TRUE(host->selectCalls.first().second);
    }
}

TEST_F(OperationResultSelectionTest, IconViewSelectsInTheShownFolderAndRevealsAnotherFolder)
{
    FakeFileView &view = show(ViewMode::icon);
    host->lateItems = {item(QStringLiteral("a.txt"))};
    host->listsLateItemsAtReload = 1;
    selection->selectItemsAfterOperation({url(QStringLiteral("a.txt"))});
    EXPECT_EQ(host->reloads, 1);
    time.advance(2000);
    EXPECT_EQ(view.count(QStringLiteral("selectItems")), 1);
    EXPECT_EQ(selectedURLs(), QList<QUrl>{url(QStringLiteral("a.txt"))});
    EXPECT_EQ(model->currentURL(), url({}));

    selection->selectItemsAfterOperation({url(QStringLiteral("sub/deep.txt"))});
    EXPECT_EQ(model->currentURL(), url(QStringLiteral("sub")));
    EXPECT_EQ(host->reloads, 1); // the navigation lists the folder itself
}

TEST_F(OperationResultSelectionTest, ColumnIntentWaitsForTheListingAndDropsOnAUserSelection)
{
    struct Case
    {
        const char *name;
        QString result;
        bool listedAtFirstReload;
        bool userClicksBeforeReload;
        bool userClicksBeforeSettle;
        bool selected;
    };
    const QList<Case> cases = {
        {"root, listed", QStringLiteral("a.txt"), true, false, false, true},
        {"root, listed late", QStringLiteral("a.txt"), false, false, false, true},
        {"deeper folder at the first reload", QStringLiteral("sub/deep.txt"), false, false, false, true},
        {"click before the reload", QStringLiteral("a.txt"), true, true, false, false},
        {"click before the columns settle", QStringLiteral("sub/deep.txt"), false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeFileView &view = show(ViewMode::column);
        host->lateItems = {item(c.result)};
        host->listsLateItemsAtReload = c.listedAtFirstReload ? 1 : 2;
        selection->selectItemsAfterOperation({url(c.result)});
        EXPECT_TRUE(selection->hasPendingOperationSelectionIntent());
        if (c.userClicksBeforeReload)
            selection->noteUserSelectionChange();
        postListing();
        if (!c.listedAtFirstReload && !c.result.contains(QLatin1Char('/'))) {
            EXPECT_EQ(view.count(QStringLiteral("revealFolderThen")), 0);
            host->reloadContents();
            postListing();
        }
        if (c.userClicksBeforeReload) {
            EXPECT_EQ(view.count(QStringLiteral("revealFolderThen")), 0);
            continue;
        }
        ASSERT_EQ(view.count(QStringLiteral("revealFolderThen")), 1);
        EXPECT_EQ(view.calls.last().urls, QList<QUrl>{SelectionURLs::folderOf(url(c.result))});
        if (c.userClicksBeforeSettle)
            selection->noteUserSelectionChange();
        ASSERT_TRUE(view.pendingSettle);
        if (c.result.contains(QLatin1Char('/')))
            model->setItems({item(c.result)}); // the chain now lists the deeper folder
        view.pendingSettle();
        EXPECT_EQ(view.count(QStringLiteral("selectItemsAndSyncColumns")), c.selected ? 1 : 0);
        EXPECT_EQ(selectedURLs().size(), c.selected ? 1 : 0);
        EXPECT_FALSE(selection->hasPendingOperationSelectionIntent());
        EXPECT_FALSE(selection->isApplyingOperationSelectionIntent());
    }
}

TEST_F(OperationResultSelectionTest, OnlyTheNewestArchiveResultIsSelectedAndFocused)
{
    FakeFileView &view = show(ViewMode::list);
    host->listed = {item(QStringLiteral("a.txt"))};
    host->lateItems = {item(QStringLiteral("b.txt"))};
    host->listsLateItemsAtReload = 3;
    selection->selectArchiveResult(url(QStringLiteral("a.txt")));
    selection->selectArchiveResult(url(QStringLiteral("b.txt")));
    time.advance(2000);
    for (const FakeFileView::Call &call : view.calls) {
        if (call.name == QStringLiteral("selectArchiveResult")) {
            EXPECT_EQ(call.urls, QList<QUrl>{url(QStringLiteral("b.txt"))});
        }
    }
    EXPECT_EQ(view.times(QStringLiteral("selectArchiveResult")), (QList<qint64>{80, 160}));
    EXPECT_EQ(selectedURLs(), QList<QUrl>{url(QStringLiteral("b.txt"))});
    EXPECT_EQ(host->focusCalls, 1);
}

TEST_F(OperationResultSelectionTest, ArchiveAttemptsStopWhenThePaneIsGone)
{
    FakeFileView &view = show(ViewMode::icon);
    selection->selectArchiveResult(url(QStringLiteral("a.txt")));
    selection.reset();
    time.advance(2000);
    EXPECT_EQ(view.count(QStringLiteral("selectArchiveResult")), 0);
    EXPECT_EQ(time.pendingCount(), 0);
}

TEST_F(OperationResultSelectionTest, DropZoneIgnoresResultsAndReveals)
{
    FakeFileView &view = show(ViewMode::icon);
    host->dropZone = true;
    selection->selectItemsAfterOperation({url(QStringLiteral("a.txt"))});
    selection->revealItems({url(QStringLiteral("other/x.txt"))});
    time.advance(2000);
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(host->reloads, 0);
    EXPECT_EQ(model->currentURL(), url({}));
}

// New items: attempts 0.12, 0.24, 0.36, 0.48 s apart, then every 0.5 s; twelve in all.
TEST_F(OperationResultSelectionTest, NewItemIsEditedOnceListedAndGivenUpAfterTwelveTries)
{
    const QList<qint64> allAttempts = {120, 360, 720, 1200, 1700, 2200, 2700, 3200, 3700, 4200, 4700, 5200};
    struct Case
    {
        const char *name;
        int listedAtMs; // -1: never
        QList<qint64> attempts;
        bool edited;
    };
    for (const Case &c : {Case{"listed after 3 s", 3000, allAttempts.mid(0, 8), true},
                          Case{"never listed", -1, allAttempts, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeFileView &view = show(ViewMode::list);
        NewItemRenameRetry retry(*host, time);
        retry.scheduleSelectAndScroll(url(QStringLiteral("a.txt")), 1, 12);
        if (c.listedAtMs >= 0) {
            time.advance(c.listedAtMs);
            model->setItems({item(QStringLiteral("a.txt"))});
        }
        time.advance(10000);
        EXPECT_EQ(view.times(QStringLiteral("selectItems")), c.attempts);
        EXPECT_EQ(view.count(QStringLiteral("beginRename")), c.edited ? 1 : 0);
    }
}

TEST_F(OperationResultSelectionTest, RenameReselectionAppliesNowAndAfterTheNextListingOnly)
{
    show(ViewMode::list);
    RenameReselection reselection(*host, time);
    reselection.restoreSelectionAfterRename(url(QStringLiteral("a.txt")), true);
    EXPECT_EQ(host->selectCalls.size(), 1);
    EXPECT_TRUE(host->selectCalls.last().second); // with focus outside the column view
    reselection.restoreSelectionAfterRename(url(QStringLiteral("b.txt")), true);
    EXPECT_EQ(host->selectCalls.size(), 2);
    postListing();
    drainEvents(); // queued behind the view's taking of the listing
    ASSERT_EQ(host->selectCalls.size(), 3);
    EXPECT_EQ(host->selectCalls.last().first, QList<QUrl>{url(QStringLiteral("b.txt"))});
    EXPECT_FALSE(reselection.isWaitingForListing());
    postListing();
    drainEvents();
    EXPECT_EQ(host->selectCalls.size(), 3);
}

TEST_F(OperationResultSelectionTest, RenameReselectionInTheColumnViewFocusesOnTheNextTurn)
{
    show(ViewMode::column);
    model->setViewMode(ViewMode::column);
    model->setItems({item(QStringLiteral("a.txt"))});
    RenameReselection reselection(*host, time);
    reselection.restoreSelectionAfterRename(url(QStringLiteral("a.txt")), false);
    EXPECT_FALSE(host->selectCalls.last().second);
    EXPECT_EQ(host->focusCalls, 0);
    time.advance(0);
    EXPECT_EQ(host->focusCalls, 1);
}

} // namespace
