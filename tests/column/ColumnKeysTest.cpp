#include "ColumnViewFixture.h"

#include "column/HorizontalScrollView.h"
#include "column/ScrollAxisLock.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/UserInputMonitor.h"

#include "support/ui/KeyBridgeStandIn.h"
#include "support/ui/ViewEvents.h"
#include "views/FocusSelectionLook.h"
#include "views/HeldKeys.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace {

// root: A/B/b.txt, A/a.txt, Tool.app/, file.txt, link -> Tool.app
class ColumnKeysTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("A/B/b.txt"));
        tree.file(QStringLiteral("A/a.txt"));
        tree.folder(QStringLiteral("Tool.app"));
        tree.file(QStringLiteral("file.txt"));
        tree.symlink(QStringLiteral("link"), tree.path(QStringLiteral("Tool.app")));
        open();
        view->activateWindow();
    }

    void press(ColumnTableView *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ViewEvents::pressKey(*target->tableView(), key, modifiers);
        drainEvents();
        EXPECT_TRUE(recordIsDrawn(pane.held, *view));
    }

    void setEnterKeyBehavior(qint64 value)
    {
        Settings::shared().defaults().setValue(QStringLiteral("enterKeyBehavior"), value);
    }
};

TEST_F(ColumnKeysTest, SpaceTogglesQuickLookWithAnyModifier)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        pane.clear();
        press(column(0), Qt::Key_Space, modifiers);
        EXPECT_EQ(pane.quickLookToggles, 1);
    }
}

TEST_F(ColumnKeysTest, ReturnFollowsTheEnterKeySetting)
{
    struct Case
    {
        const char *name;
        qint64 stored;
        QString selected;
        QString expectedSelection; // after the key
        int opened;
        int navigated;
    };
    const Case cases[] = {
        {"rename (begins no open)", 0, "file.txt", "file.txt", 0, 0},
        {"out of range is rename", 7, "file.txt", "file.txt", 0, 0},
        {"open a folder", 1, "A", "A", 0, 1},
        {"open a package", 1, "Tool.app", "Tool.app", 1, 0},
        {"open an alias to a package", 1, "link", "link", 1, 0},
        {"next row", 2, "A", "file.txt", 0, 0},
        {"next row on the last row", 2, "Tool.app", "Tool.app", 0, 0},
        {"none", 3, "A", "A", 0, 0},
    };
    for (const Case &c : cases) {
        view->rebuildFromCurrentDirectory();
        settle();
        setEnterKeyBehavior(c.stored);
        column(0)->selectRowsExclusively({rowOf(0, c.selected)});
        drainEvents();
        pane.clear();
        press(column(0), Qt::Key_Return);
        EXPECT_EQ(selectedNames(0), QStringList{QFileInfo(c.expectedSelection).fileName()}) << c.name;
        EXPECT_EQ(pane.opened.size(), c.opened) << c.name;
        EXPECT_EQ(pane.navigated.size(), c.navigated) << c.name;
    }
}

TEST_F(ColumnKeysTest, ReturnWithoutASelectionIsLeftToTheTable)
{
    setEnterKeyBehavior(1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(view->columnTableViewHandleKeyDown(column(0), &key));
    // At the controller itself it is consumed without effect.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_TRUE(pane.calls.isEmpty());
}

TEST_F(ColumnKeysTest, ControlDownEntersFoldersAndLeavesFilesToTheTable)
{
    choose(0, "A");
    pane.clear();
    QKeyEvent onFolder(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(view->columnTableViewHandleKeyDown(column(0), &onFolder));
    ASSERT_EQ(pane.navigated.size(), 1);
    EXPECT_EQ(pane.navigated.constFirst()->name(), "A");

    choose(0, "file.txt");
    QKeyEvent onFile(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_FALSE(view->columnTableViewHandleKeyDown(column(0), &onFile));
    QKeyEvent plainDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(view->columnTableViewHandleKeyDown(column(0), &plainDown));
    EXPECT_EQ(pane.navigated.size(), 1);
}

TEST_F(ColumnKeysTest, DownMovesTheSelectionAndOpensTheNextColumn)
{
    choose(0, "A");
    column(0)->tableView()->setFocus();
    press(column(0), Qt::Key_Down);
    settle();
    EXPECT_EQ(selectedNames(0), QStringList{"file.txt"});
    EXPECT_EQ(columnCount(), 1) << "a file opens no column";
    press(column(0), Qt::Key_Up);
    settle();
    EXPECT_EQ(columnCount(), 2);
}

TEST_F(ColumnKeysTest, RightAndLeftWalkTheColumns)
{
    choose(0, "A");
    // Right selects the first row of the next column and focuses it, whatever the modifiers.
    press(column(0), Qt::Key_Right, Qt::ControlModifier);
    settle();
    EXPECT_EQ(selectedNames(1), QStringList{"B"});
    EXPECT_TRUE(column(1)->tableView()->isFocusedInWindow());
    EXPECT_EQ(columnCount(), 3) << "the first row's folder opened in turn";

    // Into an empty folder's column: focus moves, nothing is selected.
    press(column(1), Qt::Key_Right);
    settle();
    EXPECT_EQ(selectedNames(2), QStringList{"b.txt"});
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_FALSE(view->columnTableViewHandleKeyDown(column(2), &right)) << "a file has no next column";

    press(column(2), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(column(1)->tableView()->isFocusedInWindow());
    EXPECT_EQ(columnCount(), 3) << "the columns right of it stay";
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_FALSE(view->columnTableViewHandleKeyDown(column(0), &left)) << "the first column";
}

// The keys walk right into an empty folder beyond the strip's visible width: that column comes
// into view, though nothing in it is selected to scroll it there.
TEST_F(ColumnKeysTest, RightIntoAnEmptyFolderScrollsItIntoView)
{
    tree.folder(QStringLiteral("D1/D2/D3/D4/Empty"));
    open();
    view->resize(420, 500);
    view->activateWindow();
    choose(0, "D1");
    for (int i = 1; i <= 4; ++i) {
        press(column(i - 1), Qt::Key_Right);
        settle();
    }
    ASSERT_EQ(selectedNames(4), QStringList{"Empty"});
    QScrollBar *bar = view->scrollView()->horizontalScrollBar();
    bar->setValue(0);
    press(column(4), Qt::Key_Right);
    settle();
    ASSERT_TRUE(column(5)->tableView()->isFocusedInWindow());
    EXPECT_TRUE(column(5)->items().isEmpty());
    QWidget *viewport = view->scrollView()->viewport();
    const QRect shown(column(5)->mapTo(viewport, QPoint(0, 0)), column(5)->size());
    EXPECT_TRUE(viewport->rect().intersects(shown)) << "left " << shown.left() << " of " << viewport->width();
    EXPECT_GT(bar->value(), 0);
}

// Each Right opens the first row's folder as a new column at the strip's right edge: the newest
// column is shown whole, scrolled to once the strip has taken its width, not left cut off (or
// out of sight) beyond the edge.
TEST_F(ColumnKeysTest, RightShowsTheNewestColumnWhole)
{
    tree.folder(QStringLiteral("D1/D2/D3/D4/D5"));
    open();
    view->resize(420, 500);
    view->activateWindow();
    choose(0, "D1");
    QWidget *viewport = view->scrollView()->viewport();
    for (int i = 1; i <= 3; ++i) {
        press(column(i - 1), Qt::Key_Right);
        settle();
        ASSERT_EQ(columnCount(), i + 2);
        ASSERT_TRUE(column(i)->tableView()->isFocusedInWindow());
        ColumnTableView *newest = column(i + 1);
        const QRect shown(newest->mapTo(viewport, QPoint(0, 0)), newest->size());
        EXPECT_TRUE(viewport->rect().contains(shown))
            << "column " << i + 1 << " spans " << shown.left() << " to " << shown.right() << " of " << viewport->width();
    }
}

TEST_F(ColumnKeysTest, RightIntoAColumnStillBeingReadWaitsForItsRows)
{
    choose(0, "A");
    view->reloadColumns();
    ASSERT_TRUE(column(1)->isListing());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(view->columnTableViewHandleKeyDown(column(0), &right));
    settle();
    EXPECT_EQ(selectedNames(1), QStringList{"B"});
}

// A key's selection in a column whose table pass comes between the key and its report (a reload
// under load): the pass keeps the selection and the controller still hears of it once, so the
// chain follows it; the pass's own selection adds no report. The report, a turn or a pass after
// the key, reaches the pane as the key's input (the application raises the monitor around it),
// so a pane tab's restore takes it for the person's doing.
TEST_F(ColumnKeysTest, AKeysSelectionThatATablePassOvertakesIsStillReported)
{
    struct Case
    {
        const char *name;
        QString chosenInNext; // empty: nothing chosen in column 1 before the key
        std::function<void(ColumnTableView *next)> beforeKey;
        int keyColumn;
        int key;
        std::function<void(ColumnTableView *next)> afterKey;
        QString selected; // in column 1
        int columns;
        QString activeFolder;
    };
    const auto passAgain = [](ColumnTableView *next) { next->setItems(next->items()); };
    const Case cases[] = {
        {"Right, its row selected while one more pass is on its way, which takes the row over", {},
         [passAgain](ColumnTableView *next) {
             passAgain(next); // Right's row waits for this pass
             next->performAfterTableReloadSettles([next, passAgain] { passAgain(next); });
         },
         0, Qt::Key_Right, {}, "B", 3, "A/B"},
        {"Right, a pass asked for after its row is selected", {}, {}, 0, Qt::Key_Right, passAgain, "B", 3, "A/B"},
        {"Down on the rows a pass still to come replaces, which cancels the waiting report", "A/B", passAgain, 1,
         Qt::Key_Down, {}, "a.txt", 2, "A"},
        {"Down with no pass, reported a turn later", "A/B", {}, 1, Qt::Key_Down, {}, "a.txt", 2, "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->rebuildFromCurrentDirectory();
        settle();
        choose(0, "A");
        if (!c.chosenInNext.isEmpty())
            choose(1, c.chosenInNext);
        ColumnTableView *next = column(1);
        column(c.keyColumn)->tableView()->setFocus();
        pane.clear();
        if (c.beforeKey)
            c.beforeKey(next);
        quint64 key = 0;
        {
            const UserInputMonitor::Scope delivery;
            key = UserInputMonitor::shared().currentInput();
            ViewEvents::pressKey(*column(c.keyColumn)->tableView(), c.key);
        }
        if (c.afterKey)
            c.afterKey(next);
        settle();
        EXPECT_EQ(selectedNames(1), QStringList{c.selected});
        EXPECT_EQ(pane.count(QStringLiteral("fileViewSelectionDidChange")), 1);
        EXPECT_EQ(pane.selectionInputs, QList<quint64>{key}) << "reported as the key's input";
        EXPECT_EQ(columnCount(), c.columns);
        EXPECT_EQ(model->activeDirectoryURL().toLocalFile(), urlOf(c.activeFolder).toLocalFile());
    }
}

// A table pass mutes the reports of its own selection until the next turn; a key handled in that
// same turn, after the pass, is the person's and is reported: Right opens the column after the
// row it selects, Down shows the file it selects. A key that finds a pass still queued
// runs it first and moves from the rows it shows.
TEST_F(ColumnKeysTest, AKeyRightAfterATablePassIsReported)
{
    struct Case
    {
        const char *name;
        bool passRunBeforeTheKey; // else it is still queued when the key comes
        int keyColumn;
        int key;
        int columns;
        QString selected; // in the column that holds the selection after the key
        QString activeFolder;
    };
    const Case cases[] = {
        {"Right into a column whose pass has just run", true, 0, Qt::Key_Right, 3, "A/B", "A/B"},
        {"Down in a column whose pass has just run", true, 1, Qt::Key_Down, 2, "A/a.txt", "A"},
        {"Down in a column whose pass is still queued", false, 1, Qt::Key_Down, 2, "A/a.txt", "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->rebuildFromCurrentDirectory();
        settle();
        choose(0, "A");
        if (c.keyColumn == 1)
            choose(1, "A/B");
        ColumnTableView *next = column(1);
        column(c.keyColumn)->tableView()->setFocus();
        pane.clear();
        next->setItems(next->items());
        if (c.passRunBeforeTheKey)
            next->runScheduledTableReloadNow();
        ASSERT_EQ(next->isTableReloadScheduled(), !c.passRunBeforeTheKey);
        {
            const UserInputMonitor::Scope delivery;
            ViewEvents::pressKey(*column(c.keyColumn)->tableView(), c.key);
        }
        EXPECT_FALSE(next->isTableReloadScheduled());
        settle();
        EXPECT_EQ(selectedNames(1), QStringList{QFileInfo(c.selected).fileName()});
        ASSERT_FALSE(pane.selections.isEmpty()) << "the pane hears of the key's selection";
        EXPECT_EQ(names(pane.selections.constLast()), QStringList{QFileInfo(c.selected).fileName()});
        EXPECT_EQ(columnCount(), c.columns);
        EXPECT_EQ(model->activeDirectoryURL().toLocalFile(), urlOf(c.activeFolder).toLocalFile());
        if (c.key == Qt::Key_Down) {
            EXPECT_NE(view->previewView(), nullptr) << "the file's preview shows";
        }
    }
}

// A key chooses anew in a column whose folder is being read again (an entry came meanwhile): the
// read's arrival keeps the key's choice, not the one the column held when the reload began.
TEST_F(ColumnKeysTest, AKeyWhileTheColumnIsReadAgainKeepsItsChoice)
{
    choose(0, "A");
    choose(1, "A/B");
    tree.file(QStringLiteral("A/c.txt"));
    view->reloadColumns();
    ASSERT_TRUE(column(1)->isListing());
    column(1)->tableView()->setFocus();
    {
        const UserInputMonitor::Scope key;
        ViewEvents::pressKey(*column(1)->tableView(), Qt::Key_Down);
    }
    settle();
    EXPECT_EQ(shownNames(1), (QStringList{"B", "a.txt", "c.txt"}));
    EXPECT_EQ(selectedNames(1), QStringList{"a.txt"});
    ASSERT_FALSE(pane.selections.isEmpty());
    EXPECT_EQ(names(pane.selections.constLast()), QStringList{"a.txt"});
    EXPECT_EQ(view->retainedSelectedURLsByColumn().value(1), QList<QUrl>{urlOf("A/a.txt")});
}

// A click below the rows, or the menu of the space there, while a pass is still to come: the pass
// must not select again what the click emptied, so the column and the pane agree on nothing.
TEST_F(ColumnKeysTest, AClickOnEmptySpaceWithAPassPendingLeavesNothingSelected)
{
    struct Case
    {
        const char *name;
        std::function<void(ColumnTableView *)> click;
        int columns;
    };
    const Case cases[] = {
        {"a click", [](ColumnTableView *column) { column->handleEmptyAreaClick(); }, 1},
        // The menu keeps the columns it is shown over.
        {"the menu",
         [](ColumnTableView *column) { column->menuNeedsUpdate(QPoint(20, column->tableView()->viewport()->height() - 5)); },
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->rebuildFromCurrentDirectory();
        settle();
        choose(0, "A");
        column(0)->setItems(column(0)->items());
        ASSERT_TRUE(column(0)->hasPendingTableReload());
        pane.clear();
        c.click(column(0));
        settle();
        EXPECT_TRUE(selectedNames(0).isEmpty());
        ASSERT_FALSE(pane.selections.isEmpty());
        EXPECT_TRUE(pane.selections.constLast().isEmpty());
        EXPECT_EQ(columnCount(), c.columns);
    }
}

TEST_F(ColumnKeysTest, FocusGoesToTheColumnWithTheSelection)
{
    choose(0, "A");
    choose(1, "A/B");
    column(2)->tableView()->setFocus();
    view->focusActiveColumn();
    EXPECT_TRUE(column(1)->tableView()->isFocusedInWindow()) << "column 2 had focus but no selection";
    column(1)->selectRowsExclusively({});
    column(0)->selectRowsExclusively({});
    drainEvents();
    view->focusActiveColumn();
    EXPECT_TRUE(column(2)->tableView()->isFocusedInWindow()) << "no selection: the last column";

    ColumnViewController hidden;
    EXPECT_FALSE(hidden.makeTableFirstResponder(column(0)->tableView(), true));
}

// A column the keys were sent to before it showed takes them once it shows, on the next turn,
// unless the person has put them elsewhere meanwhile: a click on a row of the first column keeps
// them there, where the later turn had given them back to the column the click left.
TEST_F(ColumnKeysTest, AColumnNotShownYetLeavesTheKeysWhereAClickPutThemMeanwhile)
{
    choose(0, "A");
    ASSERT_TRUE(view->makeTableFirstResponder(column(0)->tableView(), false));
    KeyHandlingTableView &next = *column(1)->tableView();
    next.hide();
    EXPECT_FALSE(view->makeTableFirstResponder(&next, true));
    next.show();
    KeyHandlingTableView &first = *column(0)->tableView();
    QTest::mouseClick(first.viewport(), Qt::LeftButton, {},
                      ViewEvents::centreOf(first, column(0)->itemModel()->index(rowOf(0, "file.txt"))));
    drainEvents();
    EXPECT_TRUE(first.isFocusedInWindow());
    EXPECT_EQ(selectedNames(0), QStringList{"file.txt"});
}

// Going to another folder builds the chain anew under the focused column: the keyboard stays in
// the view and goes to the new first column once it shows, not along the window's chain to the
// next control (in the window, the toolbar's search field).
TEST_F(ColumnKeysTest, ARebuiltChainKeepsTheKeyboardInTheColumns)
{
    auto *field = new QLineEdit(view.get());
    field->show();
    choose(0, "A");
    choose(1, "A/B");
    ASSERT_TRUE(view->makeTableFirstResponder(column(1)->tableView(), false));

    view->rebuildFromCurrentDirectory();
    settle();

    ASSERT_EQ(columnCount(), 1);
    EXPECT_TRUE(waitUntil([&] { return column(0)->tableView()->isFocusedInWindow(); }));
    EXPECT_FALSE(field->hasFocus());
}

// The columns are built anew (a pane tab shown again) while a popup holds the keys: the popup
// keeps them and nothing in the view is made the focus widget or drawn with the keys meanwhile;
// once it closes they go to the deepest column that holds a selection. A popup with a focus
// widget of its own (the progress popover's button) and a menu, which has none and leaves Qt
// naming the column as the focus widget until its first key.
TEST_F(ColumnKeysTest, ARebuiltChainLeavesTheKeysToAnOpenPopupUntilItCloses)
{
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "a menu" : "a popup with a focused button");
        view->rebuildFromCurrentDirectory();
        settle();
        choose(0, "A");
        choose(1, "A/B");
        const std::optional<ColumnViewController::RuntimeColumnSnapshot> snapshot = view->captureRuntimeSnapshot();
        ASSERT_TRUE(snapshot);
        ASSERT_TRUE(view->makeTableFirstResponder(column(1)->tableView(), false));
        drainEvents();

        std::unique_ptr<QWidget> popup;
        if (menu) {
            auto *items = new QMenu(view.get());
            items->addAction(QStringLiteral("x"));
            popup.reset(items);
            items->popup(view->mapToGlobal(QPoint(20, 20)));
            ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == items; }));
        } else {
            popup = std::make_unique<QFrame>(view.get(), Qt::Popup);
            auto *button = new QPushButton(QStringLiteral("x"), popup.get());
            popup->resize(80, 40);
            popup->show();
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] {
                return QApplication::activePopupWidget() == popup.get() && QApplication::focusWidget() == button;
            }));
        }
        QWidget *popupKeys = QApplication::focusWidget();
        QStringList focusedInView;
        const QMetaObject::Connection spy =
            QObject::connect(qApp, &QApplication::focusChanged, view.get(), [&](QWidget *, QWidget *now) {
                if (now && (now == view.get() || view->isAncestorOf(now)))
                    focusedInView << QString::fromLatin1(now->metaObject()->className());
            });

        ASSERT_TRUE(view->restoreRuntimeSnapshot(*snapshot));
        settle();
        for (int step = 0; step < 5; ++step) {
            time.advance(100);
            drainEvents();
        }
        ASSERT_EQ(columnCount(), 3);
        EXPECT_TRUE(focusedInView.isEmpty()) << "made the focus widget: " << focusedInView.join(", ").toStdString();
        for (ColumnTableView *shown : view->columnViews())
            EXPECT_FALSE(FocusSelectionLook::hasKeys(*shown->tableView())) << "column " << shown->columnIndex();
        if (!menu) {
            EXPECT_EQ(QApplication::focusWidget(), popupKeys) << "the popup lost the keys";
        }

        QObject::disconnect(spy);
        popup->close();
        drainEvents();
        EXPECT_TRUE(waitUntil([&] { return column(1)->tableView()->isFocusedInWindow(); }))
            << "the keys went to "
            << (view->window()->focusWidget() ? view->window()->focusWidget()->metaObject()->className() : "none");
        popup.reset();
        drainEvents();
    }
}

TEST_F(ColumnKeysTest, UndoAndRedoTitlesAndTheReloadAfterThem)
{
    KeyHandlingTableView &table = *column(0)->tableView();
    EXPECT_EQ(table.undoAction()->text(), L10n::text("menu.undo"));
    EXPECT_FALSE(table.undoAction()->isEnabled());
    int posted = 0;
    QObject observer;
    NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &observer,
                                             [&](const Notification &n) { posted += n.object.isValid() ? 0 : 1; });
    FileUndoActions::undo();
    EXPECT_EQ(posted, 1) << "also when nothing was undone";
}

TEST_F(ColumnKeysTest, DoubleClicksEnterFoldersAndOpenEverythingElse)
{
    QAbstractItemView &table = *column(0)->tableView();
    for (const char *name : {"A", "Tool.app", "link", "file.txt"})
        ViewEvents::doubleClick(table, column(0)->itemModel()->index(rowOf(0, name)));
    drainEvents();
    EXPECT_EQ(names(pane.navigated), QStringList{"A"});
    EXPECT_EQ(names(pane.opened), (QStringList{"Tool.app", "link", "file.txt"}));
}

TEST_F(ColumnKeysTest, ASecondaryClickBelowTheRowsReportsAndShowsNoSelection)
{
    choose(0, "A");
    pane.clear();
    QAbstractItemView &table = *column(0)->tableView();
    column(0)->menuNeedsUpdate(QPoint(20, table.viewport()->height() - 5));
    drainEvents();
    EXPECT_TRUE(selectedNames(0).isEmpty());
    ASSERT_EQ(pane.menuRequests.size(), 1);
    EXPECT_TRUE(pane.menuRequests.constFirst().items.isEmpty());
    EXPECT_EQ(pane.count("fileViewSelectionDidChange"), 1) << "one report, not a second from the table";

    // On an unselected row: that row alone.
    column(0)->selectRowsExclusively({rowOf(0, "A")});
    drainEvents();
    pane.clear();
    column(0)->menuNeedsUpdate(ViewEvents::centreOf(table, column(0)->itemModel()->index(rowOf(0, "file.txt"))));
    drainEvents();
    EXPECT_EQ(selectedNames(0), QStringList{"file.txt"});
    EXPECT_EQ(names(pane.menuRequests.constFirst().items), QStringList{"file.txt"});
}

// Keys that arrive together, as a held key or a busy moment delivers them, with no turn of the
// main queue between them: each acts on the columns the one before left, as it would had the
// queue run in between. Right must find the column its predecessor's selection opens, and the
// rows a column is still reading.
// root: L1/L2/L3/{1..5}.txt, with a file beside each folder.
class ColumnKeyBurstTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 5; ++i)
            tree.file(QStringLiteral("L1/L2/L3/%1.txt").arg(i));
        tree.file(QStringLiteral("L1/m.txt"));
        tree.file(QStringLiteral("L1/L2/m.txt"));
        tree.file(QStringLiteral("m.txt"));
        tree.file(QStringLiteral("n.txt"));
        open();
        view->activateWindow();
    }

    // Sends each key where the application delivers keys at that moment, and runs nothing queued
    // in between.
    void sendTogether(const QList<int> &keys)
    {
        for (int key : keys) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, Qt::Key(key));
        }
    }
};

TEST_F(ColumnKeyBurstTest, EveryKeySentTogetherActsInOrder)
{
    choose(0, "L1");
    ASSERT_TRUE(view->makeTableFirstResponder(column(0)->tableView(), false));

    sendTogether({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});

    ASSERT_TRUE(waitUntil([&] {
        return columnCount() == 4 && selectedNames(3) == QStringList{QStringLiteral("4.txt")};
    })) << columnCount() << " columns";
    settle();
    EXPECT_EQ(columnFolders(), keysOf({"", "L1", "L1/L2", "L1/L2/L3"}));
    EXPECT_EQ(ColumnTableView::keyOf(model->activeDirectoryURL()), keyOf("L1/L2/L3"));
    EXPECT_EQ(selectedNames(2), QStringList{QStringLiteral("L3")});
    EXPECT_TRUE(column(3)->tableView()->isFocusedInWindow());
    EXPECT_EQ(view->heldKeyCount(), 0);
}

// A key right after the column's rows were laid out anew, in the same turn: the change it makes
// is the person's, and the next key finds the column that change opens.
TEST_F(ColumnKeyBurstTest, AKeyRightAfterATablePassIsStillReported)
{
    choose(0, "m.txt");
    ASSERT_TRUE(view->makeTableFirstResponder(column(0)->tableView(), false));
    column(0)->setItems(column(0)->items()); // a pass is queued; the first key runs it

    sendTogether({Qt::Key_Up, Qt::Key_Right});

    ASSERT_TRUE(waitUntil([&] { return columnCount() == 3 && selectedNames(1) == QStringList{QStringLiteral("L2")}; }))
        << columnCount() << " columns";
    settle();
    EXPECT_EQ(selectedNames(0), QStringList{QStringLiteral("L1")});
    EXPECT_TRUE(column(1)->tableView()->isFocusedInWindow());
}

// A key that comes after a column's rows have arrived, before the queue has run what waited for
// them: running that first moves the keys on (a waiting Right enters the next column), and the
// key acts where the keys are then, as it would have after a turn of the queue.
TEST_F(ColumnKeyBurstTest, AKeyActsWhereTheKeysWentWhileItCaughtUp)
{
    choose(0, "L1");
    choose(1, "L1/L2");
    ASSERT_TRUE(view->makeTableFirstResponder(column(1)->tableView(), false));
    column(2)->beginListing(); // L2's rows are being read again
    sendTogether({Qt::Key_Right, Qt::Key_Right});
    ASSERT_TRUE(column(2)->tableView()->isFocusedInWindow());
    ASSERT_EQ(view->heldKeyCount(), 1);
    column(2)->endListing();
    column(2)->contentsArrived(); // what waited for the rows runs on the next turn

    sendTogether({Qt::Key_Down});

    ASSERT_TRUE(waitUntil([&] {
        return columnCount() == 4 && selectedNames(3) == QStringList{QStringLiteral("2.txt")};
    })) << columnCount() << " columns";
    settle();
    EXPECT_EQ(selectedNames(2), QStringList{QStringLiteral("L3")});
    EXPECT_TRUE(column(3)->tableView()->isFocusedInWindow());
    EXPECT_EQ(view->heldKeyCount(), 0);
}

// Left needs no rows of the column it leaves: it does not wait for a column still reading its
// folder, unless keys before it wait.
TEST_F(ColumnKeyBurstTest, LeftFromAColumnStillReadingGoesAtOnce)
{
    choose(0, "L1");
    ASSERT_TRUE(view->makeTableFirstResponder(column(1)->tableView(), false));
    column(1)->beginListing(); // its folder is being read again, and nothing answers
    sendTogether({Qt::Key_Left});
    EXPECT_TRUE(column(0)->tableView()->isFocusedInWindow());
    EXPECT_EQ(view->heldKeyCount(), 0);
    column(1)->endListing();
}

// A key that waits for rows never acts after the person's later input: a click anywhere, a menu
// that opens, or a wait longer than the key-repeat delay gives the waiting keys up, and the keys
// after that act as they come. L1's column is read again and its listing never answers; Right
// moves into it and Down waits there. Without the give-up Down acts, once L1's column has gone,
// in the first column the click left the keys in (n.txt after m.txt).
TEST_F(ColumnKeyBurstTest, WaitingKeysAreGivenUpByTheNextInput)
{
    enum class Input { primaryClick, secondaryClick, waitLimit };
    for (const Input input : {Input::primaryClick, Input::secondaryClick, Input::waitLimit}) {
        SCOPED_TRACE(int(input));
        choose(0, "L1");
        ASSERT_TRUE(view->makeTableFirstResponder(column(0)->tableView(), false));
        column(1)->beginListing(); // L1 is read again, and nothing answers
        sendTogether({Qt::Key_Right, Qt::Key_Down});
        ASSERT_TRUE(column(1)->tableView()->isFocusedInWindow());
        ASSERT_EQ(view->heldKeyCount(), 1);

        KeyHandlingTableView &first = *column(0)->tableView();
        const QPoint onM = ViewEvents::centreOf(first, column(0)->itemModel()->index(rowOf(0, "m.txt")));
        switch (input) {
        case Input::primaryClick:
            QTest::mouseClick(first.viewport(), Qt::LeftButton, {}, onM);
            break;
        case Input::secondaryClick:
            QTest::mousePress(first.viewport(), Qt::RightButton, {}, onM);
            ASSERT_TRUE(waitUntil([&] { return column(0)->contextMenu()->isVisible(); }));
            break;
        case Input::waitLimit:
            time.advance(HeldKeys::kWaitLimitMs);
            break;
        }
        EXPECT_EQ(view->heldKeyCount(), 0);

        if (input == Input::waitLimit) {
            // Keys after it act at once, on what the column shows, and Left leaves it.
            sendTogether({Qt::Key_Down, Qt::Key_Left});
            EXPECT_EQ(view->heldKeyCount(), 0);
            EXPECT_TRUE(column(0)->tableView()->isFocusedInWindow());
            column(1)->endListing();
            column(1)->contentsArrived();
            settle();
            EXPECT_EQ(selectedNames(0), QStringList{QStringLiteral("L1")}) << "the waiting Down never acts";
        } else {
            drainEvents();
            settle();
            EXPECT_EQ(selectedNames(0), QStringList{QStringLiteral("m.txt")}) << "the waiting Down never acts";
            EXPECT_EQ(columnCount(), 1);
            if (QMenu *menu = column(0)->contextMenu(); menu->isVisible())
                menu->close();
        }
        drainEvents();
        choose(0, "n.txt");
        settle();
    }
}

// A click made while the keys before it were still on their way through the screen reader's
// bridge waits only for those keys, not for the rows one of them then waits for: it gives that key
// up as a click made after it does. It waited for L1's rows, and Down, handed on first, acted in
// the column the click had meanwhile scrolled out of reach, or after the click.
TEST_F(ColumnKeyBurstTest, AClickMadeWhileTheKeysWereInFlightGivesUpAKeyThatThenWaitsForRows)
{
    choose(0, "L1");
    ASSERT_TRUE(view->makeTableFirstResponder(column(0)->tableView(), false));
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    column(1)->beginListing(); // L1 is read again, and nothing answers
    KeyHandlingTableView &first = *column(0)->tableView();
    const QPoint onM = first.viewport()->mapTo(
        view.get(), ViewEvents::centreOf(first, column(0)->itemModel()->index(rowOf(0, "m.txt"))));
    QWindow *window = view->windowHandle();
    {
        KeyBridgeStandIn bridge;
        QTest::keyClick(window, Qt::Key_Right);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::mouseClick(window, Qt::LeftButton, {}, onM);
        drainEvents();
        ASSERT_EQ(selectedNames(0), QStringList{QStringLiteral("L1")}) << "the click ran before the keys";
        ASSERT_TRUE(bridge.handOn());
    }
    EXPECT_TRUE(waitUntil([&] { return selectedNames(0) == QStringList{QStringLiteral("m.txt")}; }))
        << "the click waited for L1's rows";
    EXPECT_EQ(view->heldKeyCount(), 0);
    settle();
    EXPECT_EQ(columnCount(), 1);
    EXPECT_EQ(selectedNames(0), QStringList{QStringLiteral("m.txt")}) << "the waiting Down never acts";
}

// The wait limit is each key's own wait for its rows, not the whole burst's: a key handed over
// starts the next one's wait anew. On a slow machine every column of a burst may take most of the
// limit to list, and the burst still reaches its end; a column that never lists still gives the
// keys up after the limit. L1's and L2's columns are read again; Right goes into L1's, the next
// Right waits there, and Down behind it.
TEST_F(ColumnKeyBurstTest, EachKeyHandedOverStartsTheNextOnesWaitAnew)
{
    choose(0, "L1");
    choose(1, "L1/L2");
    ASSERT_TRUE(view->makeTableFirstResponder(column(0)->tableView(), false));
    column(1)->beginListing();
    column(2)->beginListing();
    sendTogether({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down});
    ASSERT_TRUE(column(1)->tableView()->isFocusedInWindow());
    ASSERT_EQ(view->heldKeyCount(), 2);

    time.advance(HeldKeys::kWaitLimitMs - 100);
    column(1)->endListing();
    column(1)->contentsArrived();
    ASSERT_TRUE(waitUntil([&] { return column(2)->tableView()->isFocusedInWindow(); }));
    ASSERT_EQ(view->heldKeyCount(), 1) << "Down waits for L2's rows";

    time.advance(HeldKeys::kWaitLimitMs - 100);
    EXPECT_EQ(view->heldKeyCount(), 1) << "Down's own wait began when the Right before it moved on";
    column(2)->endListing();
    column(2)->contentsArrived();
    // Right chose L2's first row, L3, and Down the next.
    ASSERT_TRUE(waitUntil([&] { return selectedNames(2) == QStringList{QStringLiteral("m.txt")}; }))
        << selectedNames(2).join(u' ').toStdString();
    EXPECT_EQ(view->heldKeyCount(), 0);

    // A column that never lists gives its waiting key up after the limit.
    column(2)->beginListing();
    sendTogether({Qt::Key_Up});
    ASSERT_EQ(view->heldKeyCount(), 1);
    time.advance(HeldKeys::kWaitLimitMs);
    EXPECT_EQ(view->heldKeyCount(), 0);
    column(2)->endListing();
}

TEST(ScrollAxisLockTest, MostlySidewaysIsHorizontal)
{
    struct Case
    {
        QPointF delta;
        ScrollAxisLock::Axis axis;
    };
    const Case cases[] = {
        {{13, 10}, ScrollAxisLock::Axis::vertical},
        {{14, 10}, ScrollAxisLock::Axis::horizontal},
        {{-14, 10}, ScrollAxisLock::Axis::horizontal},
        {{0, 0}, ScrollAxisLock::Axis::vertical},
        {{1, 0}, ScrollAxisLock::Axis::horizontal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScrollAxisLock::axisOf(c.delta), c.axis) << c.delta.x() << "," << c.delta.y();
}

TEST(ScrollAxisLockTest, AGestureKeepsItsAxisAndTheMomentumDecidesAfresh)
{
    using Axis = ScrollAxisLock::Axis;
    ScrollAxisLock lock;
    EXPECT_EQ(lock.route({14, 10}, Qt::NoScrollPhase), Axis::horizontal);
    EXPECT_EQ(lock.lockedAxis(), Axis::undecided) << "a wheel without phase locks nothing";
    EXPECT_EQ(lock.route({20, 1}, Qt::ScrollBegin), Axis::horizontal);
    EXPECT_EQ(lock.route({0, 30}, Qt::ScrollUpdate), Axis::horizontal);
    EXPECT_EQ(lock.route({0, 5}, Qt::ScrollEnd), Axis::horizontal);
    EXPECT_EQ(lock.lockedAxis(), Axis::undecided);
    EXPECT_EQ(lock.route({0, 30}, Qt::ScrollMomentum), Axis::vertical);
    EXPECT_EQ(lock.route({30, 0}, Qt::ScrollMomentum), Axis::vertical);
    EXPECT_EQ(lock.route({30, 0}, Qt::ScrollEnd), Axis::vertical);
    EXPECT_EQ(lock.lockedAxis(), Axis::undecided);
}

TEST_F(ColumnKeysTest, SidewaysScrollingOverAColumnMovesTheStrip)
{
    for (int i = 0; i < 6; ++i)
        view->appendColumn({}, urlOf("A"));
    view->resize(500, 400);
    drainEvents();
    QScrollBar *strip = view->scrollView()->horizontalScrollBar();
    strip->setValue(0);
    ASSERT_GT(strip->maximum(), 0);
    QWidget *viewport = column(0)->tableView()->viewport();
    auto wheel = [&](QPoint pixels, QWidget *target) {
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), pixels, QPoint(), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    };
    wheel({-13, 10}, viewport);
    EXPECT_EQ(strip->value(), 0);
    wheel({-14, 10}, viewport);
    EXPECT_EQ(strip->value(), 14);
    // Over the strip itself, a scroll without sideways movement moves nothing.
    wheel({0, -40}, view->scrollView()->viewport());
    EXPECT_EQ(strip->value(), 14);
}

} // namespace
