#include "window/MainSplitViewController.h"

#include "WindowFixture.h"

#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"
#include "fileops/FileOperationManager.h"
#include "pane/PaneFileView.h"
#include "pane/PaneTabs.h"
#include "model/AppNotification.h"
#include "model/WorkspacePaneTabSnapshot.h"
#include "platform/BookmarkData.h"
#include "platform/FilePath.h"
#include "platform/NotificationCenter.h"
#include "support/FakeTime.h"
#include "support/ui/OneActingPane.h"
#include "support/ui/SelectionRecord.h"
#include "views/FocusSelectionLook.h"
#include "views/IconGridView.h"
#include "views/IconViewController.h"
#include "views/KeyHandlingOutlineView.h"
#include "views/ListViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Two panes side by side in a shown window: which of them the window's commands reach.
class ActivePaneTest : public WindowFixture
{
protected:
    FakeTime time;
    std::unique_ptr<MainSplitViewController> split;
    PaneContainerViewController *left = nullptr;
    PaneContainerViewController *right = nullptr;

    void SetUp() override
    {
        WindowFixture::SetUp();
        tree.file(QStringLiteral("L/l1.txt"));
        tree.file(QStringLiteral("L/l2.txt"));
        tree.file(QStringLiteral("R/r1.txt"));
        tree.file(QStringLiteral("R/r2.txt"));
        split = std::make_unique<MainSplitViewController>(false, std::nullopt, nullptr, &time);
        split->resize(1100, 600);
        split->show();
        QApplication::setActiveWindow(split.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(split.get()));
        left = qobject_cast<PaneContainerWindowPane *>(split->leftPaneContainer())->container();
        right = qobject_cast<PaneContainerWindowPane *>(split->rightPaneContainer())->container();
        ASSERT_TRUE(left && right);
        show(*left, QStringLiteral("L"));
        show(*right, QStringLiteral("R"));
        split->paneContainerDidBecomeActive(split->leftPaneContainer());
    }

    void TearDown() override
    {
        split.reset();
        WindowFixture::TearDown();
    }

    void show(PaneContainerViewController &pane, const QString &folder)
    {
        pane.viewModel()->navigate(url(tree.path(folder)));
        ASSERT_TRUE(waitUntil([&] {
            return pane.fileView() && !pane.viewModel()->isLoading() && pane.viewModel()->items().size() == 2;
        }));
        drainEvents();
    }

    static void showMode(PaneContainerViewController &pane, ViewMode mode)
    {
        pane.viewModel()->changeViewMode(mode);
        ASSERT_TRUE(waitUntil([&] { return pane.fileView() && pane.fileView()->mode() == mode; }));
        drainEvents();
    }

    static bool holdsFocus(const PaneContainerViewController &pane)
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && pane.isAncestorOf(focus);
    }

    static QStringList selectedNames(const PaneContainerViewController &pane)
    {
        QStringList names;
        for (const FileItemPtr &item : pane.viewModel()->selectedItems().items())
            names << item->name();
        return names;
    }

    // The item view of the pane a person clicks in: the list, the icon grid, or the last column.
    static QAbstractItemView *itemView(PaneContainerViewController &pane)
    {
        if (auto *list = qobject_cast<ListViewController *>(pane.currentViewController()))
            return list->outlineView();
        if (auto *icons = qobject_cast<IconViewController *>(pane.currentViewController()))
            return icons->gridView();
        if (auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController()))
            return columns->columnViews().isEmpty() ? nullptr : columns->columnViews().constLast()->tableView();
        return nullptr;
    }

    static QModelIndex indexNamed(QAbstractItemView &view, const QString &name)
    {
        QAbstractItemModel *model = view.model();
        for (int row = 0; model && row < model->rowCount(view.rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view.rootIndex());
            if (index.data().toString() == name)
                return index;
        }
        return {};
    }

    // A real click (through the window system, as a person's): Qt moves the focus on the press.
    static void clickItem(PaneContainerViewController &pane, const QString &name, Qt::MouseButton button)
    {
        QAbstractItemView *view = itemView(pane);
        ASSERT_NE(view, nullptr);
        const QModelIndex index = indexNamed(*view, name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        QTest::mouseClick(view->viewport(), button, Qt::NoModifier, view->visualRect(index).center());
    }

    void secondaryClickInTheOtherPane(ViewMode mode);

    // The later attempts of a result's selection (and a rename's second one) run out; the person's
    // click on r2.txt in the right pane still holds the activity and the keys.
    void expectTheRightPaneKeepsTheKeysAfterLaterAttempts()
    {
        for (int step = 0; step < 20; ++step) {
            time.advance(100);
            drainEvents();
        }
        EXPECT_TRUE(right->isActivePane());
        EXPECT_TRUE(holdsFocus(*right));
        EXPECT_EQ(selectedNames(*right), QStringList{QStringLiteral("r2.txt")});
        EXPECT_TRUE(oneActingPane(*split));
    }

    void focusLeft()
    {
        split->paneContainerDidBecomeActive(split->leftPaneContainer());
        left->focusFileView();
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left); }));
        EXPECT_TRUE(oneActingPane(*split));
    }
};

// Tab walks the keyboard focus into the other pane's view, and that pane is then the one the
// commands reach: a paste right after Tab lands where the keys now go.
TEST_F(ActivePaneTest, TabIntoTheOtherPanesViewMakesItActive)
{
    left->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left); }));
    ASSERT_TRUE(left->isActivePane());

    for (int step = 0; step < 40 && !holdsFocus(*right); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(holdsFocus(*right)) << "Tab never reached the right pane";
    EXPECT_TRUE(oneActingPane(*split));
    EXPECT_TRUE(right->isActivePane());
    EXPECT_FALSE(left->isActivePane());
    EXPECT_EQ(split->activePaneContainer(), split->rightPaneContainer());
}

// A focus that only falls into the other pane, because the view that had it was hidden, leaves
// the active pane as it was.
TEST_F(ActivePaneTest, FocusFallingIntoThePaneBesideDoesNotActivateIt)
{
    left->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left); }));
    // Every focusable widget of the left pane goes, so the focus has nowhere to fall but right.
    for (QWidget *child : left->findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);
    left->hide();
    drainEvents();
    ASSERT_TRUE(holdsFocus(*right)) << "the focus fell elsewhere";
    EXPECT_FALSE(right->isActivePane());
    EXPECT_TRUE(left->isActivePane());
}

// A paste into a pane in column view keeps that pane active, with the focus in its column, while
// the columns are led to the destination and reload under the new item: in the first column and
// in a deeper one.
TEST_F(ActivePaneTest, PasteIntoAColumnViewKeepsItsPaneAndItsFocus)
{
    tree.file(QStringLiteral("L/sub/s1.txt"));
    showMode(*left, ViewMode::column);
    auto *columns = qobject_cast<ColumnViewController *>(left->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() == 3;
    }));
    for (const QString &selected : {QStringLiteral("L/l1.txt"), QStringLiteral("L/sub/s1.txt")}) {
        SCOPED_TRACE(selected.toStdString());
        split->paneContainerDidBecomeActive(split->leftPaneContainer());
        if (selected.count(QLatin1Char('/')) == 2) {
            left->selectURLsInCurrentView({url(tree.path(QStringLiteral("L/sub")))}, true, false);
            ASSERT_TRUE(waitUntil([&] {
                return columns->columnViews().size() == 2 && columns->columnViews()[1]->itemModel()->rowCount() == 1;
            }));
        }
        left->selectURLsInCurrentView({url(tree.path(selected))}, true, false);
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left); }));
        const int column = int(selected.count(QLatin1Char('/'))) - 1;
        const int rows = columns->columnViews()[column]->itemModel()->rowCount();
        ASSERT_TRUE(left->isActivePane());

        FileOperationManager::shared().copyToClipboard({url(tree.path(QStringLiteral("R/r1.txt")))});
        split->leftPaneContainer()->commands()->performEditCommand(QStringLiteral("paste:"));
        // The copy is selected once its column lists it, which waits for listings read on
        // workers; until then the pane holds what its view still draws, at every turn.
        testing::AssertionResult drawnAtEveryTurn = testing::AssertionSuccess();
        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            if (drawnAtEveryTurn)
                drawnAtEveryTurn = recordIsDrawn(*left);
            return columns->columnViews().size() > column
                   && columns->columnViews()[column]->itemModel()->rowCount() == rows + 1
                   && selectedNames(*left) == QStringList{QStringLiteral("r1.txt")};
        }));
        EXPECT_TRUE(drawnAtEveryTurn);
        for (int step = 0; step < 20; ++step) { // the result's later attempts
            time.advance(100);
            drainEvents();
        }
        EXPECT_TRUE(left->isActivePane());
        EXPECT_FALSE(right->isActivePane());
        EXPECT_TRUE(holdsFocus(*left));
        EXPECT_TRUE(oneActingPane(*split));
    }
}

// A paste into the left pane ends after the person clicked a file in the right pane: the copy is
// selected in the left pane, and the right pane keeps the activity, the keys and its selection, so
// Delete then acts on the file the person chose. In every view of the pasted-into pane.
TEST_F(ActivePaneTest, APasteThatEndsLeavesTheKeysWithThePaneClickedMeanwhile)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::column, ViewMode::icon}) {
        SCOPED_TRACE(int(mode));
        const QString name = QStringLiteral("pasted-%1.txt").arg(int(mode));
        tree.file(QStringLiteral("S/") + name);
        showMode(*left, mode);
        focusLeft();
        const int rows = int(left->viewModel()->items().size());

        FileOperationManager::shared().copyToClipboard({url(tree.path(QStringLiteral("S/") + name))});
        split->leftPaneContainer()->commands()->performEditCommand(QStringLiteral("paste:"));
        clickItem(*right, QStringLiteral("r2.txt"), Qt::LeftButton);
        EXPECT_TRUE(oneActingPane(*split));
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*right); }));

        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            return left->viewModel()->items().size() == rows + 1 && selectedNames(*left) == QStringList{name};
        }));
        expectTheRightPaneKeepsTheKeysAfterLaterAttempts();
    }
}

// A rename in place that ends after the person clicked a file in the other pane selects the
// renamed item in its pane, and the pane clicked meanwhile keeps the activity and the keys.
TEST_F(ActivePaneTest, ARenameThatEndsLeavesTheKeysWithThePaneClickedMeanwhile)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::column}) {
        SCOPED_TRACE(int(mode));
        const QString name = QStringLiteral("renamed-%1.txt").arg(int(mode));
        showMode(*left, mode);
        focusLeft();
        FileItemPtr item;
        for (const FileItemPtr &listed : left->viewModel()->items())
            if (listed->name() == QStringLiteral("l1.txt"))
                item = listed;
        ASSERT_TRUE(item);

        left->commitInlineRename(item, name);
        clickItem(*right, QStringLiteral("r2.txt"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*right); }));

        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            return selectedNames(*left) == QStringList{name};
        }));
        expectTheRightPaneKeepsTheKeysAfterLaterAttempts();
        ASSERT_TRUE(QFile::rename(tree.path(QStringLiteral("L/") + name), tree.path(QStringLiteral("L/l1.txt"))));
        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            for (const FileItemPtr &listed : left->viewModel()->items())
                if (listed->name() == QStringLiteral("l1.txt"))
                    return true;
            return false;
        }));
    }
}

// New Folder, New Folder with Selection and the end of a rename in place, in every view: the
// person clicks a file in the right pane before the program has selected its result in the left
// pane. The left pane selects it without the keys and opens no rename there: the right pane keeps
// the activity and the keys, and the name the person types next renames nothing in the left pane.
TEST_F(ActivePaneTest, ANewItemOrARenameEndingLeavesTheKeysWithThePaneClickedMeanwhile)
{
    enum class Action { newFolder, newFolderWithSelection, renameCommit };
    const std::pair<Action, const char *> actions[] = {{Action::newFolder, "New Folder"},
                                                       {Action::newFolderWithSelection, "New Folder with Selection"},
                                                       {Action::renameCommit, "rename commit"}};
    const QString l1 = tree.path(QStringLiteral("L/l1.txt"));
    const auto folderListed = [&] {
        for (const FileItemPtr &listed : left->viewModel()->items())
            if (listed->isDirectory())
                return true;
        return false;
    };
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        for (const auto &[action, what] : actions) {
            SCOPED_TRACE(testing::Message() << what << " in view " << int(mode));
            showMode(*left, mode);
            focusLeft();
            switch (action) {
            case Action::newFolder:
                left->createNewFolder();
                break;
            case Action::newFolderWithSelection:
                left->selectURLsInCurrentView({url(l1)}, true, false);
                ASSERT_TRUE(waitUntil([&] { return selectedNames(*left) == QStringList{QStringLiteral("l1.txt")}; }));
                left->newFolderWithSelection();
                break;
            case Action::renameCommit:
                left->selectURLsInCurrentView({url(l1)}, true, false);
                ASSERT_TRUE(waitUntil([&] { return selectedNames(*left) == QStringList{QStringLiteral("l1.txt")}; }));
                left->beginInlineRename();
                ASSERT_TRUE(waitUntil([&] {
                    time.advance(100);
                    return qobject_cast<QLineEdit *>(QApplication::focusWidget()) && holdsFocus(*left);
                }));
                break;
            }
            clickItem(*right, QStringLiteral("r2.txt"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return holdsFocus(*right); }));
            EXPECT_TRUE(oneActingPane(*split));

            if (action != Action::renameCommit) {
                // The retries run on the real clock. The column view selects a new folder only in
                // its active pane; the other views select it there without the keys.
                const bool selectedThere = mode != ViewMode::column || action == Action::newFolderWithSelection;
                ASSERT_TRUE(waitUntil([&] {
                    if (!folderListed())
                        return false;
                    for (const FileItemPtr &selected : left->viewModel()->selectedItems().items())
                        if (selected->isDirectory())
                            return true;
                    return !selectedThere;
                }));
            }
            // A rename follows a selection a moment later: it never comes, nor do the keys.
            EXPECT_FALSE(waitUntil([&] { return left->isActivePane() || holdsFocus(*left); }, 600));
            expectTheRightPaneKeepsTheKeysAfterLaterAttempts();
            EXPECT_FALSE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << "a rename took the keys";
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
            drainEvents();
            EXPECT_FALSE(tree.exists(QStringLiteral("L/typed")));
            EXPECT_TRUE(right->isActivePane());

            // The left folder as it was: l1.txt and l2.txt only.
            for (const QFileInfo &entry : QDir(tree.path(QStringLiteral("L"))).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (QFileInfo::exists(entry.filePath() + QStringLiteral("/l1.txt"))) {
                    ASSERT_TRUE(QFile::rename(entry.filePath() + QStringLiteral("/l1.txt"), l1));
                }
                ASSERT_TRUE(QDir(entry.filePath()).removeRecursively());
            }
            ASSERT_TRUE(waitUntil([&] {
                time.advance(100);
                return left->viewModel()->items().size() == 2 && !folderListed();
            }));
        }
    }
}

// The item an Extract or a Compress made is selected in its pane when the job ends; a person who
// clicked a file in the other pane meanwhile keeps the activity and the keys there. In every view.
TEST_F(ActivePaneTest, AnArchiveResultLeavesTheKeysWithThePaneClickedMeanwhile)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::column, ViewMode::icon}) {
        SCOPED_TRACE(int(mode));
        const QString name = QStringLiteral("extracted-%1.txt").arg(int(mode));
        showMode(*left, mode);
        focusLeft();

        tree.file(QStringLiteral("L/") + name);
        left->selectArchiveResult(url(tree.path(QStringLiteral("L/") + name)));
        clickItem(*right, QStringLiteral("r2.txt"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*right); }));

        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            return selectedNames(*left) == QStringList{name};
        }));
        expectTheRightPaneKeepsTheKeysAfterLaterAttempts();
    }
}

// A job's result selected while a popup holds the keys (the progress popover, the keys on a job's
// cancel button) leaves them there: the result is selected and drawn without the keys, and the
// view takes them once the popup has closed, if its pane is still the acting one. When a command
// made the other pane the acting one meanwhile, the keys the popup gives back to a pane's view go
// on to that pane's. In every view, with the keys in the view or outside the panes (a field of
// the window) before the popup opened.
TEST_F(ActivePaneTest, AnArchiveResultWaitsForAnOpenPopupToClose)
{
    QLineEdit field(split.get());
    field.setGeometry(0, 0, 40, 20);
    field.show();
    for (const ViewMode mode : {ViewMode::list, ViewMode::column, ViewMode::icon}) {
        for (const bool keysInView : {true, false}) {
            for (const bool stillActing : {true, false}) {
                SCOPED_TRACE(testing::Message() << int(mode) << (keysInView ? " keys in the view" : " keys in a field")
                                                << (stillActing ? ", still acting" : ", no longer acting"));
                const QString name =
                    QStringLiteral("extracted-%1-%2-%3.txt").arg(int(mode)).arg(int(keysInView)).arg(int(stillActing));
                showMode(*left, mode);
                focusLeft();
                if (!keysInView) {
                    drainEvents(); // the view's own later focus moves are over
                    // The last round's popup may still be handing the window its activation back
                    // on a loaded machine: the field takes the keys once the window has them.
                    ASSERT_TRUE(waitUntil([&] {
                        QApplication::setActiveWindow(field.window());
                        field.setFocus(Qt::OtherFocusReason);
                        drainEvents();
                        return field.hasFocus();
                    }));
                    ASSERT_TRUE(left->isActivePane());
                }
                QFrame popup(split.get(), Qt::Popup);
                auto *button = new QPushButton(QStringLiteral("x"), &popup);
                popup.resize(80, 40);
                popup.show();
                button->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(waitUntil([&] {
                    return QApplication::activePopupWidget() == &popup && QApplication::focusWidget() == button;
                }));

                tree.file(QStringLiteral("L/") + name);
                left->selectArchiveResult(url(tree.path(QStringLiteral("L/") + name)));
                ASSERT_TRUE(waitUntil([&] {
                    time.advance(100);
                    return selectedNames(*left) == QStringList{name};
                }));
                for (int step = 0; step < 20; ++step) {
                    time.advance(100);
                    drainEvents();
                }
                QAbstractItemView *view = itemView(*left);
                ASSERT_NE(view, nullptr);
                EXPECT_EQ(QApplication::focusWidget(), button) << "the popup lost the keys";
                EXPECT_FALSE(FocusSelectionLook::hasKeys(*view)) << "the result is drawn as holding the keys";
                EXPECT_FALSE(holdsFocus(*left));

                if (!stillActing)
                    split->paneContainerDidBecomeActive(split->rightPaneContainer());
                popup.close();
                drainEvents();
                // The offscreen platform made the popup the active window and, at times, leaves
                // none active once it has gone; a window manager gives the window its activation
                // back, and with it the keys to the window's focus widget.
                if (!QApplication::activeWindow()) {
                    QApplication::setActiveWindow(split->window());
                    ASSERT_TRUE(QTest::qWaitForWindowActive(split->window()));
                }
                if (stillActing) {
                    EXPECT_TRUE(left->isActivePane());
                    EXPECT_TRUE(waitUntil([&] { return FocusSelectionLook::hasKeys(*view); }))
                        << "the view did not take the keys";
                } else {
                    EXPECT_TRUE(right->isActivePane());
                    EXPECT_FALSE(holdsFocus(*left)) << "the view of a pane no longer acting took the keys";
                    if (keysInView) {
                        EXPECT_TRUE(waitUntil([&] { return holdsFocus(*right); })) << "the keys did not follow the acting pane";
                    } else {
                        EXPECT_TRUE(field.hasFocus()) << "the keys left the field for no pane";
                    }
                }
                EXPECT_EQ(selectedNames(*left), QStringList{name});
                EXPECT_TRUE(oneActingPane(*split));
            }
        }
    }
}

// A workspace that comes back shows a column-view tab in the pane the person is not working in:
// the tab's remembered item is selected there, found by its columns or, renamed meanwhile, by its
// bookmark, and the keys and the activity stay with the pane the person chose.
TEST_F(ActivePaneTest, AColumnTabShownInTheInactivePaneLeavesTheKeysWhereTheyWere)
{
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed meanwhile" : "columns intact");
        showMode(*right, ViewMode::column);
        right->selectURLsInCurrentView({url(tree.path(QStringLiteral("R/r2.txt")))}, false, false);
        ASSERT_TRUE(waitUntil([&] { return selectedNames(*right) == QStringList{QStringLiteral("r2.txt")}; }));
        focusLeft();
        WindowPane &pane = *split->rightPaneContainer();
        pane.syncActivePaneTabSnapshot();
        // As a saved workspace keeps them: with a bookmark of the selected item.
        QList<WorkspacePaneTabSnapshot> tabs = pane.paneTabs();
        const std::optional<QString> shown = pane.activePaneTabID();
        for (WorkspacePaneTabSnapshot &tab : tabs)
            tab.pane.selectedBookmarkData = BookmarkData::create(tree.path(QStringLiteral("R/r2.txt")).toUtf8());
        // The pane shows a list when the workspace comes back: its columns are built anew.
        showMode(*right, ViewMode::list);
        focusLeft();
        const QString name = renamed ? QStringLiteral("r2-renamed.txt") : QStringLiteral("r2.txt");
        if (renamed) {
            ASSERT_TRUE(QFile::rename(tree.path(QStringLiteral("R/r2.txt")), tree.path(QStringLiteral("R/") + name)));
            ASSERT_TRUE(waitUntil([&] {
                time.advance(100);
                for (const FileItemPtr &listed : right->viewModel()->items())
                    if (listed->name() == name)
                        return true;
                return false;
            }));
        }

        pane.restorePaneTabs(tabs, shown, tabs.first().pane);
        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            auto *columns = qobject_cast<ColumnViewController *>(right->currentViewController());
            return columns && !columns->selectedURLChain().isEmpty()
                   && columns->selectedURLChain().constLast().fileName() == name;
        }));
        for (int step = 0; step < 20; ++step) { // the restore's later attempts
            time.advance(100);
            drainEvents();
        }
        // Its last attempts run on the real clock: the restore ends, and the pane hears of what
        // the columns drew meanwhile with their reports muted.
        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            return !right->paneTabs().pendingPaneTabRestoreSequence();
        }));
        drainEvents();
        EXPECT_TRUE(left->isActivePane());
        EXPECT_TRUE(holdsFocus(*left));
        EXPECT_TRUE(oneActingPane(*split));
        if (renamed) {
            ASSERT_TRUE(QFile::rename(tree.path(QStringLiteral("R/") + name), tree.path(QStringLiteral("R/r2.txt"))));
        }
    }
}

// A secondary click in the inactive pane's list or icon view chooses the items of its menu and
// nothing else: the left pane stays active and its view keeps the keys (the window's focus, which
// the keys reach again once the menu has gone).
void ActivePaneTest::secondaryClickInTheOtherPane(ViewMode mode)
{
    showMode(*right, mode);
    focusLeft();
    // The icon view's menu runs its own loop: it is closed from there.
    QTimer::singleShot(0, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    clickItem(*right, QStringLiteral("r1.txt"), Qt::RightButton);
    EXPECT_TRUE(split->focusWidget() && left->isAncestorOf(split->focusWidget()));
    EXPECT_TRUE(left->isActivePane());
    EXPECT_TRUE(oneActingPane(*split));
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    drainEvents();
    EXPECT_TRUE(split->focusWidget() && left->isAncestorOf(split->focusWidget()));
    EXPECT_TRUE(left->isActivePane());
    EXPECT_TRUE(oneActingPane(*split));
}

TEST_F(ActivePaneTest, ASecondaryClickInTheOtherPanesListLeavesTheKeysWhereTheyWere)
{
    secondaryClickInTheOtherPane(ViewMode::list);
}

TEST_F(ActivePaneTest, ASecondaryClickInTheOtherPanesIconsLeavesTheKeysWhereTheyWere)
{
    secondaryClickInTheOtherPane(ViewMode::icon);
}

// Every primary press of a person's in the inactive pane's view, whatever the view makes of it,
// makes that pane the acting one once the view has handled it: the menus act on it and its view
// holds the keys. The icon view's rubber band and modifier clicks select or deselect without
// telling its pane; the pane is still the one the person chose.
TEST_F(ActivePaneTest, EveryPrimaryPressInTheInactivePanesViewMakesItTheActingOne)
{
    tree.file(QStringLiteral("R/r3.txt"));
    tree.folder(QStringLiteral("R/rd1"));
    tree.folder(QStringLiteral("R/rd2"));
    tree.file(QStringLiteral("R/rd1/inside.txt"));
    const QString folderR = tree.path(QStringLiteral("R"));
    auto itemURL = [&](const QString &name) { return url(tree.path(QStringLiteral("R/") + name)); };

    // The right pane back in R with selected chosen by the program, the left pane acting.
    auto prepare = [&](ViewMode mode, const QStringList &selected) {
        if (FilePath::standardizedUrl(right->viewModel()->currentURL()) != FilePath::standardizedUrl(url(folderR)))
            right->viewModel()->navigate(url(folderR));
        showMode(*right, mode);
        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            QAbstractItemView *view = itemView(*right);
            return !right->viewModel()->isLoading() && right->viewModel()->items().size() == 5 && view
                   && view->model() && indexNamed(*view, QStringLiteral("rd2")).isValid();
        }));
        QList<QUrl> urls;
        for (const QString &name : selected)
            urls << itemURL(name);
        if (urls.isEmpty()) {
            for (QAbstractItemView *view : right->findChildren<QAbstractItemView *>())
                if (view->selectionModel())
                    view->selectionModel()->clearSelection();
        } else {
            right->selectURLsInCurrentView(urls, false, false);
        }
        ASSERT_TRUE(waitUntil([&] { return selectedNames(*right).size() == selected.size(); }))
            << selectedNames(*right).join(QLatin1Char(' ')).toStdString();
        focusLeft();
        ASSERT_FALSE(right->isActivePane());
    };
    auto centre = [&](const QString &name) {
        QAbstractItemView *view = itemView(*right);
        return view->visualRect(indexNamed(*view, name)).center();
    };
    // A point below and beside every item.
    auto empty = [&] { return itemView(*right)->viewport()->rect().bottomRight() - QPoint(8, 8); };
    auto viewport = [&] { return itemView(*right)->viewport(); };

    struct Input
    {
        const char *name;
        QStringList selectedBefore;
        std::function<void()> act;
    };
    const QList<Input> inputs{
        {"a plain click on an item", {}, [&] { QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre("r2.txt")); }},
        {"a click on empty space", {}, [&] { QTest::mouseClick(viewport(), Qt::LeftButton, {}, empty()); }},
        {"a rubber band", {},
         [&] {
             const QPoint from = empty();
             QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
             const QPoint to = centre("r1.txt");
             for (int step = 1; step <= 4; ++step)
                 QTest::mouseMove(viewport(), from + (to - from) * step / 4);
             QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
         }},
        {"a plain click on one item of several", {"r1.txt", "r2.txt"},
         [&] { QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre("r1.txt")); }},
        {"a Ctrl+click that deselects", {"r1.txt", "r2.txt"},
         [&] { QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, centre("r1.txt")); }},
        {"a Shift+click that shrinks a range", {"r1.txt", "r2.txt", "r3.txt"},
         [&] { QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, centre("r2.txt")); }},
        {"a Shift+click on empty space", {"r1.txt"},
         [&] { QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, empty()); }},
        {"a Ctrl+click on empty space", {"r1.txt"},
         [&] { QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, empty()); }},
        {"an Alt+click on empty space", {"r1.txt"},
         [&] { QTest::mouseClick(viewport(), Qt::LeftButton, Qt::AltModifier, empty()); }},
        {"a press on a selected item, then a drag", {"r1.txt", "r2.txt"},
         [&] {
             // The drag runs a loop of its own, which Escape ends.
             QTimer::singleShot(0, [] {
                 if (QWidget *focus = QApplication::focusWidget())
                     QTest::keyClick(focus, Qt::Key_Escape);
             });
             const QPoint from = centre("r1.txt");
             QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
             const QPoint far = from + QPoint(3 * QApplication::startDragDistance(), 3 * QApplication::startDragDistance());
             QTest::mouseMove(viewport(), far);
             if (QWidget *view = viewport())
                 QTest::mouseRelease(view, Qt::LeftButton, {}, far);
         }},
        {"a double-click on an item of several", {"rd1", "rd2"},
         [&] {
             const QPoint at = centre("rd1");
             QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at);
             // A hand lets go after the second press too; Qt Test's double-click leaves the
             // button down, which later cases would read as a press still going on.
             if (QGuiApplication::mouseButtons() != Qt::NoButton)
                 QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at);
         }},
    };
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        for (const Input &input : inputs) {
            SCOPED_TRACE(std::string(input.name) + " in view mode " + std::to_string(int(mode)));
            prepare(mode, input.selectedBefore);
            if (HasFatalFailure())
                return;
            input.act();
            EXPECT_TRUE(waitUntil([&] { return right->isActivePane(); }));
            drainEvents();
            EXPECT_TRUE(right->isActivePane());
            EXPECT_EQ(split->paneToActOn(), split->rightPaneContainer());
            EXPECT_TRUE(holdsFocus(*right));
            EXPECT_TRUE(oneActingPane(*split));
        }
    }
}

// A secondary press in the inactive pane while the keys are in that pane's view (put there by the
// program, or by a control of its column preview) hands them to the active pane's view: handing
// them back to where they were would only start the same hand-back again, without end.
TEST_F(ActivePaneTest, ASecondaryPressWhileTheKeysAreInTheInactivePaneGivesThemToTheActiveOne)
{
    tree.folder(QStringLiteral("R/rd"));
    showMode(*right, ViewMode::column);
    auto *columns = qobject_cast<ColumnViewController *>(right->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        time.advance(100);
        return !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() == 3;
    }));
    right->selectURLsInCurrentView({url(tree.path(QStringLiteral("R/rd")))}, false, false);
    ASSERT_TRUE(waitUntil([&] {
        time.advance(100);
        return columns->columnViews().size() == 2 && columns->columnViews()[1]->isVisible();
    }));
    // The keys in the right pane's first column while the left pane acts.
    columns->columnViews()[0]->tableView()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(holdsFocus(*right));
    split->setActivePaneContainer(split->leftPaneContainer());
    ASSERT_TRUE(left->isActivePane());

    QTimer::singleShot(0, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    QAbstractItemView *second = columns->columnViews()[1]->tableView();
    QTest::mouseClick(second->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    drainEvents();
    EXPECT_TRUE(left->isActivePane());
    // The window's focus, which the keys reach again once the menu has gone.
    EXPECT_TRUE(split->focusWidget() && left->isAncestorOf(split->focusWidget()));
    EXPECT_TRUE(oneActingPane(*split));
}

// Three-pane mode on activates the bottom pane, and the keys go with it from the left pane's view.
// Copy there, with nothing selected in the bottom pane, leaves the clipboard as it was.
TEST_F(ActivePaneTest, ThreePaneModeOnGivesTheBottomPaneTheKeys)
{
    focusLeft();
    left->selectURLsInCurrentView({url(tree.path(QStringLiteral("L/l1.txt")))}, true, false);
    drainEvents();
    NotificationCenter::shared().post(AppNotification::threePaneModeToggled);
    auto *bottom = qobject_cast<PaneContainerWindowPane *>(split->bottomPaneContainer())->container();
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(*bottom); }));
    EXPECT_TRUE(bottom->isActivePane());
    EXPECT_TRUE(oneActingPane(*split));

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Copy, Cut and Paste pressed in a file view reach only the window's commands: Qt's own item-view
// Copy would put the current item's name on the clipboard.
TEST_F(ActivePaneTest, ClipboardKeysInAFileViewLeaveTheClipboardToTheCommands)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        SCOPED_TRACE(int(mode));
        showMode(*left, mode);
        focusLeft();
        left->selectURLsInCurrentView({url(tree.path(QStringLiteral("L/l1.txt")))}, true, false);
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left) && selectedNames(*left).size() == 1; }));
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        for (const int key : {Qt::Key_C, Qt::Key_X})
            QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        EXPECT_TRUE(oneActingPane(*split));
    }
}

} // namespace
