#include "PaneFixture.h"

#include "column/KeyHandlingTableView.h"
#include "model/ui/ApplicationAppearance.h"
#include "views/IconGridView.h"
#include "views/KeyHandlingOutlineView.h"
#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Counts the keyboard context-menu requests a view receives, and keeps them from opening a menu.
class ContextMenuRequests : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard)
            ++count;
        return true;
    }
};

// The keys a pane's file view takes the same way in the list, icon and column views.
class FileViewKeysTest : public PaneFixture
{
protected:
    std::unique_ptr<PaneContainerViewController> pane;

    void SetUp() override
    {
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            tree.file(QString::fromLatin1(name));
        pane = makePane();
    }

    // The widget of the view that takes the keys, once the view lists the four files.
    QAbstractItemView *showView(ViewMode mode)
    {
        pane->viewModel()->changeViewMode(mode);
        QAbstractItemView *view = nullptr;
        const bool shown = waitUntil([&] {
            if (!pane->fileView() || pane->fileView()->mode() != mode)
                return false;
            QWidget *widget = pane->fileView()->widget();
            switch (mode) {
            case ViewMode::list:
                view = widget->findChild<KeyHandlingOutlineView *>();
                break;
            case ViewMode::icon:
                view = widget->findChild<IconGridView *>();
                break;
            case ViewMode::column:
                view = widget->findChild<KeyHandlingTableView *>();
                break;
            }
            return view && view->isVisible() && view->model() && view->model()->rowCount(view->rootIndex()) == 4;
        });
        return shown ? view : nullptr;
    }

    static QList<int> selectedRows(const QAbstractItemView &view)
    {
        QList<int> rows;
        for (const QModelIndex &index : view.selectionModel()->selectedIndexes())
            if (!rows.contains(index.row()))
                rows << index.row();
        return rows;
    }
};

const ViewMode allModes[] = {ViewMode::list, ViewMode::icon, ViewMode::column};

const char *nameOf(ViewMode mode)
{
    return mode == ViewMode::list ? "list" : mode == ViewMode::icon ? "icon" : "column";
}

// Shift+F10 asks the view for the context menu of its selection, as the Menu key does.
TEST_F(FileViewKeysTest, ShiftF10AsksForTheContextMenu)
{
    for (ViewMode mode : allModes) {
        SCOPED_TRACE(nameOf(mode));
        QAbstractItemView *view = showView(mode);
        ASSERT_NE(view, nullptr);
        ContextMenuRequests requests;
        view->installEventFilter(&requests);
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(requests.count, 1);
        QTest::keyClick(view, Qt::Key_F10, Qt::ControlModifier);
        EXPECT_EQ(requests.count, 1) << "only Shift+F10 asks";
        view->removeEventFilter(&requests);
    }
}

// A menu asked for by keys is about the selection; with nothing selected it is the folder's own,
// as after a click on empty space, even where the view keeps a current item for the next key:
// that item is neither drawn selected nor made the pane's selection.
TEST_F(FileViewKeysTest, TheMenuKeysWithNothingSelectedOpenTheFoldersMenu)
{
    struct Case
    {
        const char *name;
        bool selectCurrent;
    };
    const Case cases[] = {{"nothing selected", false}, {"the current item selected", true}};
    for (ViewMode mode : allModes) {
        QAbstractItemView *view = showView(mode);
        ASSERT_NE(view, nullptr) << nameOf(mode);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << ", " << c.name);
            view->selectionModel()->clear();
            const QModelIndex current = view->model()->index(1, 0, view->rootIndex());
            view->selectionModel()->setCurrentIndex(
                current, c.selectCurrent ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                         : QItemSelectionModel::NoUpdate);
            pane->viewModel()->setSelectedItems(
                c.selectCurrent ? FileItemSet{pane->viewModel()->items().at(1)} : FileItemSet{});
            drainEvents();

            // The icon view runs its menu modally: it is closed as soon as it shows.
            int menusShown = 0;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
                if (QWidget *menu = QApplication::activePopupWidget()) {
                    ++menusShown;
                    menu->close();
                }
            });
            closer.start(5);
            QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
            ASSERT_TRUE(waitUntil([&] { return menusShown > 0 && !QApplication::activePopupWidget(); }));
            closer.stop();

            EXPECT_EQ(selectedRows(*view), c.selectCurrent ? QList<int>{1} : QList<int>{});
            EXPECT_EQ(pane->viewModel()->selectedItemCount(), c.selectCurrent ? 1 : 0);
        }
    }
}

// With nothing selected, Down and Home select the first item and Up and End the last, as the
// desktop's tables do. Each key meets a view without a current item, as one that has just
// opened a folder: a current item left behind would give the keys a place to start from.
TEST_F(FileViewKeysTest, ArrowsWithNothingSelectedSelectTheFirstOrLastItem)
{
    struct Case
    {
        Qt::Key key;
        int row;
    };
    const Case cases[] = {{Qt::Key_Down, 0}, {Qt::Key_Home, 0}, {Qt::Key_Up, 3}, {Qt::Key_End, 3}};
    for (ViewMode mode : allModes) {
        QAbstractItemView *view = showView(mode);
        ASSERT_NE(view, nullptr) << nameOf(mode);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << " key " << QKeySequence(c.key).toString().toStdString());
            view->selectionModel()->clear();
            drainEvents();
            ASSERT_TRUE(selectedRows(*view).isEmpty());
            ASSERT_FALSE(view->currentIndex().isValid());
            QTest::keyClick(view, c.key);
            ASSERT_TRUE(waitUntil([&] { return !selectedRows(*view).isEmpty(); }));
            EXPECT_EQ(selectedRows(*view), QList<int>{c.row});
        }
    }
}

// Ctrl+Page Up and Ctrl+Page Down switch workspace tabs; with a single tab the command is off and
// the key reaches the view, which never takes it as a page move: the current item and the
// selection stay, and the next arrow starts from the selection.
TEST_F(FileViewKeysTest, CtrlPageUpAndDownNeverMoveTheCurrentItem)
{
    for (ViewMode mode : allModes) {
        QAbstractItemView *view = showView(mode);
        ASSERT_NE(view, nullptr) << nameOf(mode);
        // The icon grid lays the four items out in one row: the next one is to the right.
        const Qt::Key next = mode == ViewMode::icon ? Qt::Key_Right : Qt::Key_Down;
        for (const Qt::Key page : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << " Ctrl+" << QKeySequence(page).toString().toStdString());
            const int start = page == Qt::Key_PageDown ? 1 : 2;
            const QModelIndex from = view->model()->index(start, 0, view->rootIndex());
            view->selectionModel()->setCurrentIndex(from, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            drainEvents();
            QTest::keyClick(view, page, Qt::ControlModifier);
            drainEvents();
            EXPECT_EQ(view->currentIndex().row(), start);
            EXPECT_EQ(selectedRows(*view), QList<int>{start});
            QTest::keyClick(view, next);
            ASSERT_TRUE(waitUntil([&] { return selectedRows(*view) != QList<int>{start}; }));
            EXPECT_EQ(selectedRows(*view), QList<int>{start + 1});
        }
    }
}

// The selection of a view with the keys is drawn in the palette's highlight, that of a view
// without them in its Inactive highlight, in the light and the dark palette alike.
TEST_F(FileViewKeysTest, OnlyTheViewWithTheKeysDrawsTheEmphasisedSelection)
{
    const QPalette before = QApplication::palette();
    auto *elsewhere = new QLineEdit(pane.get());
    elsewhere->setGeometry(0, 0, 10, 10);
    elsewhere->show();
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    for (const auto &[paletteName, palette] : {std::pair{"light", ApplicationAppearance::lightPalette()},
                                               std::pair{"dark", ApplicationAppearance::darkPalette()}}) {
        QApplication::setPalette(palette);
        drainEvents();
        ASSERT_NE(palette.color(QPalette::Active, QPalette::Highlight), palette.color(QPalette::Inactive, QPalette::Highlight));
        for (ViewMode mode : allModes) {
            SCOPED_TRACE(testing::Message() << paletteName << " " << nameOf(mode));
            QAbstractItemView *view = showView(mode);
            ASSERT_NE(view, nullptr);
            const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
            view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // A point of the selection's background: inside the rounded cell, above the centred text.
            const QRect cell = view->visualRect(first);
            const QPoint sample = mode == ViewMode::icon ? cell.topLeft() + QPoint(8, 8) : QPoint(cell.center().x(), cell.top() + 1);
            auto drawn = [&] { return view->viewport()->grab().toImage().pixelColor(sample); };
            // The style shades the highlight a little: the colour drawn is the nearer of the two.
            auto distance = [](const QColor &a, const QColor &b) {
                return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            };
            const QPalette shown = view->palette();
            ASSERT_EQ(shown.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Inactive, QPalette::Highlight));
            for (const bool keys : {true, false}) {
                (keys ? static_cast<QWidget *>(view) : elsewhere)->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(waitUntil([&] { return view->hasFocus() == keys; }));
                const QColor wanted = shown.color(keys ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
                const QColor other = shown.color(keys ? QPalette::Inactive : QPalette::Active, QPalette::Highlight);
                const QColor color = drawn();
                EXPECT_LT(distance(color, wanted), distance(color, other))
                    << (keys ? "with the keys: " : "without the keys: ") << color.name().toStdString() << " drawn, "
                    << wanted.name().toStdString() << " wanted";
            }
        }
    }
    QApplication::setPalette(before);
}

// A window command sent right after an arrow, with no turn of the queue between them (a held
// key, a busy moment), acts on the row the arrow chose, as it would with the queue run between
// them: Copy and Duplicate (window shortcuts, which read the pane's selection) and Delete (the
// view's own key). The first row is selected as the program selects a file it was started with.
TEST_F(FileViewKeysTest, ACommandRightAfterAnArrowActsOnTheArrowsRow)
{
    auto names = [](const QList<QUrl> &urls) {
        QStringList result;
        for (const QUrl &url : urls)
            result << url.fileName();
        return result;
    };
    QStringList seen;
    PaneEnvironment env = environment();
    env.deleteSelectedItems = [&](PaneContainerViewController &deleting) { seen = names(deleting.selectedURLs()); };
    owner.panes.removeAll(pane.get());
    pane = makePaneIn(url(QString()), env);
    QAction copy(nullptr);
    copy.setShortcut(QKeySequence::Copy);
    QAction duplicate(nullptr);
    duplicate.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    for (QAction *action : {&copy, &duplicate}) {
        QObject::connect(action, &QAction::triggered, pane.get(), [&] { seen = names(pane->selectedURLs()); });
        pane->addAction(action);
    }
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));

    // The last Copy comes with Ctrl held down since before the arrow: no press of Ctrl reaches the
    // view between them, only the shortcut's own override query.
    const QKeySequence commands[] = {QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_D),
                                     QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_C)};
    for (ViewMode mode : allModes) {
        QAbstractItemView *view = showView(mode);
        ASSERT_NE(view, nullptr) << nameOf(mode);
        // The icon grid lays the four items out in one row: the next one is to the right.
        const Qt::Key next = mode == ViewMode::icon ? Qt::Key_Right : Qt::Key_Down;
        for (const QKeySequence &command : commands) {
            const bool ctrlHeld = &command == &commands[3];
            SCOPED_TRACE(testing::Message() << nameOf(mode) << " " << command.toString().toStdString()
                                            << (ctrlHeld ? " (Ctrl held)" : ""));
            const int sequence = pane->paneTabs().paneTabRestoreSequence();
            pane->scheduleSelection({url(QStringLiteral("a.txt"))}, true, sequence, true);
            // Its attempts run on the fake clock.
            ASSERT_TRUE(waitUntil([&] {
                time.advance(60);
                return names(pane->selectedURLs()) == QStringList{QStringLiteral("a.txt")};
            }));
            ASSERT_TRUE(waitUntil([&] { return view->hasFocus(); }));
            drainEvents();
            seen.clear();

            QTest::keyClick(QApplication::focusWidget(), next);
            if (ctrlHeld)
                qt_sendShortcutOverrideEvent(QApplication::focusWidget(), 0, Qt::Key_C, Qt::ControlModifier,
                                             QStringLiteral("c"));
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(command[0].key()), command[0].keyboardModifiers());

            if (mode == ViewMode::icon && command == QKeySequence(Qt::Key_Delete)) {
                // The icon view trashes its selection itself.
                EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(tree.path(QStringLiteral("b.txt"))); }));
                EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("a.txt"))));
                EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("c.txt"))));
                tree.file(QStringLiteral("b.txt"));
                reloadAndWait(*pane);
                ASSERT_EQ(showView(mode), view);
            } else {
                EXPECT_EQ(seen, QStringList{QStringLiteral("b.txt")});
            }
            drainEvents();
        }
    }
}

// Keys that come while a view still shows the folder its pane has just left wait for the folder
// entered and act there: End or Up sent with the Ctrl+Down that entered it select its last item,
// Down or Home its first, instead of acting on the rows that go (in the column view, on the chain
// of columns about to be built anew, or on nothing while it is).
TEST_F(FileViewKeysTest, KeysSentWithCtrlDownActInTheFolderEntered)
{
    tree.file(QStringLiteral("sub/one.txt"));
    tree.file(QStringLiteral("sub/three.txt"));
    tree.file(QStringLiteral("sub/two.txt"));
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    const struct
    {
        Qt::Key key;
        const char *selected;
    } cases[] = {{Qt::Key_End, "sub/two.txt"}, {Qt::Key_Up, "sub/two.txt"}, {Qt::Key_Home, "sub/one.txt"}};
    for (ViewMode mode : allModes) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << " " << QKeySequence(c.key).toString().toStdString());
            pane->viewModel()->navigate(url(QString()), false);
            waitForListing(*pane);
            pane->viewModel()->changeViewMode(mode);
            ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == mode; }));
            // Chosen again until the view shows the rows (a column lists its folder first).
            ASSERT_TRUE(waitUntil([&] {
                if (pane->selectedURLs() != QList<QUrl>{url(QStringLiteral("sub"))})
                    pane->selectURLsInCurrentView({url(QStringLiteral("sub"))}, true, false);
                return pane->selectedURLs() == QList<QUrl>{url(QStringLiteral("sub"))};
            }));
            drainEvents();
            QWidget *view = QApplication::focusWidget();
            ASSERT_NE(view, nullptr);

            QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), c.key);

            ASSERT_TRUE(waitUntil([&] { return !pane->viewModel()->isLoading() && !pane->selectedURLs().isEmpty(); }))
                << "nothing selected in the folder entered";
            drainEvents();
            EXPECT_EQ(pane->selectedURLs(), QList<QUrl>{url(QString::fromLatin1(c.selected))});
        }
    }
}

// Keys wait until the view shows the folder entered, not only while the folder is read: a small
// folder is read at once, and the view shows its rows a turn after the pane's model has them. End
// sent in that turn selects the new folder's last item; a window command sent with the keys
// (a shortcut, here a stand-in for Copy that is always enabled: the menu's own items, drawn
// disabled meanwhile, are AppCommandsTest's) waits behind them and acts on that item, and so does
// Delete (the view's own key), never on the folder left.
TEST_F(FileViewKeysTest, KeysAndCommandsSentWithCtrlDownActOnTheFolderEnteredOnceItShows)
{
    tree.file(QStringLiteral("sub/one.txt"));
    tree.file(QStringLiteral("sub/three.txt"));
    tree.file(QStringLiteral("sub/two.txt"));
    QStringList seen;
    const auto names = [](const QList<QUrl> &urls) {
        QStringList result;
        for (const QUrl &url : urls)
            result << url.fileName();
        return result;
    };
    PaneEnvironment env = environment();
    env.deleteSelectedItems = [&](PaneContainerViewController &deleting) { seen = names(deleting.selectedURLs()); };
    owner.panes.removeAll(pane.get());
    pane = makePaneIn(url(QString()), env);
    QAction copy(nullptr);
    copy.setShortcut(QKeySequence::Copy);
    QObject::connect(&copy, &QAction::triggered, pane.get(), [&] { seen = names(pane->selectedURLs()); });
    pane->addAction(&copy);
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    enum class After { endOnceRead, copy, trash };
    for (ViewMode mode : allModes) {
        for (const After after : {After::endOnceRead, After::copy, After::trash}) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << " " << int(after));
            pane->viewModel()->navigate(url(QString()), false);
            waitForListing(*pane);
            pane->viewModel()->changeViewMode(mode);
            ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == mode; }));
            // Chosen again until the view shows the rows (a column lists its folder first).
            ASSERT_TRUE(waitUntil([&] {
                if (pane->selectedURLs() != QList<QUrl>{url(QStringLiteral("sub"))})
                    pane->selectURLsInCurrentView({url(QStringLiteral("sub"))}, true, false);
                return pane->selectedURLs() == QList<QUrl>{url(QStringLiteral("sub"))};
            }));
            drainEvents();
            seen.clear();
            QWidget *view = QApplication::focusWidget();
            ASSERT_NE(view, nullptr);
            bool endSent = false;
            // End in the turn the model has the rows and has stopped loading, before the view shows
            // them.
            const NotificationCenter::Token read = NotificationCenter::shared().addObserver(
                AppNotification::directoryChanged, pane.get(), [&](const Notification &) {
                    if (!pane->viewModel()->isLoading() && !std::exchange(endSent, true))
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                });

            QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
            if (after != After::endOnceRead) {
                endSent = true;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                QTest::keyClick(QApplication::focusWidget(), after == After::copy ? Qt::Key_C : Qt::Key_Delete,
                                after == After::copy ? Qt::ControlModifier : Qt::NoModifier);
            }

            // The icon view trashes its selection itself: two.txt may be gone, and with it the
            // selection, by the time the wait first looks. What went to the Trash tells instead.
            const bool viewTrashesItself = mode == ViewMode::icon && after == After::trash;
            if (!viewTrashesItself) {
                ASSERT_TRUE(waitUntil([&] { return !pane->viewModel()->isLoading() && !pane->selectedURLs().isEmpty(); }))
                    << "nothing selected in the folder entered";
                drainEvents();
                EXPECT_EQ(pane->selectedURLs(), QList<QUrl>{url(QStringLiteral("sub/two.txt"))});
            }
            NotificationCenter::shared().removeObserver(read);
            if (viewTrashesItself) {
                EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(tree.path(QStringLiteral("sub/two.txt"))); }));
                EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("sub/one.txt"))));
                EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("sub/three.txt"))));
                EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("d.txt")))) << "the folder left's last file";
                tree.file(QStringLiteral("sub/two.txt"));
            } else if (after != After::endOnceRead) {
                EXPECT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
                EXPECT_EQ(seen, QStringList{QStringLiteral("two.txt")});
            }
        }
    }
}

// Ctrl+Down on a file enters nothing and leaves the current item where it was: the next arrow
// moves on from the selected file, where the view's own Ctrl+Down had moved the current item a
// row on and the arrow skipped one.
TEST_F(FileViewKeysTest, CtrlDownOnAFileLeavesTheCurrentItemWhereItWas)
{
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    for (ViewMode mode : {ViewMode::list, ViewMode::icon}) {
        SCOPED_TRACE(nameOf(mode));
        QAbstractItemView *view = showView(mode);
        ASSERT_NE(view, nullptr);
        pane->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, true, false);
        ASSERT_TRUE(waitUntil([&] { return view->hasFocus() && selectedRows(*view) == QList<int>{0}; }));
        drainEvents();
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        drainEvents();
        EXPECT_EQ(view->currentIndex().row(), 0);
        EXPECT_EQ(selectedRows(*view), QList<int>{0});
        QTest::keyClick(view, mode == ViewMode::icon ? Qt::Key_Right : Qt::Key_Down);
        drainEvents();
        EXPECT_EQ(selectedRows(*view), QList<int>{1});
    }
}

// A click on the selected item of a window behind another only brings the window to the front: it
// starts no rename, whichever the window system delivers first, the press or the activation. The
// next click then does.
TEST_F(FileViewKeysTest, AClickThatOnlyBringsTheWindowForwardStartsNoRename)
{
    QWidget other;
    other.resize(200, 100);
    other.show();
    // The window system's own activation of a window it shows comes late: it must not take the
    // front from the pane in the middle of a case.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const auto editing = [&] {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && pane->isAncestorOf(editor);
    };
    const auto bringToFront = [](QWidget *window) {
        QApplication::setActiveWindow(window);
        return waitUntil([&] { return window->isActiveWindow(); });
    };
    enum class First { press, activation };
    for (ViewMode mode : allModes) {
        for (First first : {First::press, First::activation}) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << (first == First::press ? ", press first" : ", activation first"));
            ASSERT_TRUE(bringToFront(pane.get()));
            QAbstractItemView *view = showView(mode);
            ASSERT_NE(view, nullptr);
            pane->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, true, false);
            ASSERT_TRUE(waitUntil([&] { return pane->selectedURLs() == QList<QUrl>{url(QStringLiteral("a.txt"))}; }));
            const QPoint at = view->visualRect(view->model()->index(0, 0, view->rootIndex())).center();
            ASSERT_TRUE(bringToFront(&other));

            if (first == First::activation) {
                ASSERT_TRUE(bringToFront(pane.get()));
            }
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
            if (first == First::press) {
                ASSERT_TRUE(bringToFront(pane.get()));
            }
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
            time.advance(2000);
            drainEvents();
            EXPECT_FALSE(editing());

            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(waitUntil([&] {
                time.advance(100);
                return editing();
            }));
            if (editing())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !editing(); }));
        }
    }
}

} // namespace
