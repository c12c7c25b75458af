#include "IconViewFixture.h"

#include "platform/FilePath.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationInfo.h"
#include "progress/FileOperationProgressTracker.h"
#include "platform/L10n.h"
#include "platform/UndoManager.h"
#include "platform/ui/PreviewView.h"
#include "views/InlineQuickLookPreviewHostView.h"
#include "views/MarqueeOverlay.h"

#include <QApplication>
#include <QFile>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QUuid>
#include <cmath>
#include <functional>

namespace {

QUrl urlIn(const TempTree &tree, const QString &relative)
{
    return QUrl::fromLocalFile(tree.path(relative));
}

void sendWheel(QWidget *viewport, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF point(300, 200);
    QWheelEvent event(point, viewport->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

int countPosts(const QString &name, const std::function<void()> &action)
{
    int posts = 0;
    QObject context;
    NotificationCenter::shared().addObserver(name, &context, [&](const Notification &) { ++posts; });
    action();
    return posts;
}

TEST_F(IconViewFixture, IconSizeIsClampedAndChangesWithinAHundredthDoNothing)
{
    makeFolder(3);
    QSignalSpy resets(controller->itemModel(), &QAbstractItemModel::modelReset);
    struct Case
    {
        qreal requested;
        qreal expected;
        int resets;
    };
    const Case cases[] = {{20, 32, 1}, {500, 384, 1}, {384.005, 384, 0}, {383.995, 384, 0}, {128, 128, 1}};
    for (const Case &c : cases) {
        resets.clear();
        controller->setSelectionURLsForNextReload({urlIn(tree, "dir/f01.txt")});
        controller->applyIconDisplaySize(c.requested);
        EXPECT_EQ(controller->iconDisplaySize(), c.expected) << c.requested;
        EXPECT_EQ(controller->gridView()->gridLayout().itemSize, QSizeF(c.expected + 42, c.expected + 42));
        EXPECT_EQ(resets.count(), c.resets) << c.requested;
        // A change that does nothing leaves the pending selection for the next reload in place.
        EXPECT_EQ(controller->selectionPathsForNextReload().has_value(), c.resets == 0) << c.requested;
        drainEvents();
    }
}

TEST_F(IconViewFixture, SizeChangeKeepsTheSelectionByUrlWithoutTellingThePane)
{
    makeFolder(6);
    controller->selectItems({urlIn(tree, "dir/f02.txt"), urlIn(tree, "dir/f04.txt")}, false, false);
    model->replaceSelection(pane.selections.last()); // as the pane holds what the view reported
    const int reports = int(pane.selections.size());
    controller->applyIconDisplaySize(128);
    EXPECT_TRUE(selectedRows().isEmpty()); // the reselection comes on the next turn
    drainEvents();
    EXPECT_EQ(selectedRows(), (QSet<int>{rowOf("f02.txt"), rowOf("f04.txt")}));
    EXPECT_EQ(pane.selections.size(), reports);
}

TEST_F(IconViewFixture, PinchStoresTheZoomedSizeOnlyAwayFromTheLimits)
{
    makeFolder(3);
    QWidget *viewport = controller->gridView()->viewport();
    struct Case
    {
        const char *name;
        qreal start;
        int wheelDelta;
        bool stores;
        qreal expected;
    };
    const Case cases[] = {
        {"one notch outwards", 48, 120, true, 48 * std::exp(0.12)},
        {"one notch inwards", 100, -120, true, 100 * std::exp(-0.12)},
        {"outwards at 384", 384, 120, false, 384},
        {"inwards at 32", 32, -120, false, 32},
        {"a step of 0.1 points or less", 48, 1, false, 48},
    };
    for (const Case &c : cases) {
        Settings::shared().setGlobalIconDisplaySize(c.start);
        ASSERT_EQ(controller->iconDisplaySize(), c.start) << c.name;
        const int posts = countPosts(AppNotification::iconDisplaySizeChanged,
                                     [&] { sendWheel(viewport, c.wheelDelta, Qt::ControlModifier); });
        EXPECT_EQ(posts, c.stores ? 1 : 0) << c.name;
        EXPECT_NEAR(Settings::shared().globalIconDisplaySize(), c.expected, 1e-6) << c.name;
        EXPECT_NEAR(controller->iconDisplaySize(), c.expected, 1e-6) << c.name;
    }
    // Without Ctrl the wheel scrolls and resizes nothing.
    const int posts = countPosts(AppNotification::iconDisplaySizeChanged, [&] { sendWheel(viewport, 120, {}); });
    EXPECT_EQ(posts, 0);
}

void sendPinch(QWidget *viewport, const QPointF &point, qreal magnification)
{
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, point, point,
                              viewport->mapToGlobal(point), magnification, QPointF());
    QApplication::sendEvent(viewport, &event);
}

TEST_F(IconViewFixture, APinchOverTheVisibleHoverPreviewBelongsToThePreview)
{
    makeFolder(2, {"a.mp4"});
    Settings::shared().setGlobalIconDisplaySize(48);
    QWidget *viewport = controller->gridView()->viewport();
    controller->requestMediaPreview(rowOf("a.mp4"));
    time.advance(180);
    drainEvents();
    ASSERT_TRUE(controller->isMediaPreviewShowing());
    const QPointF overPreview = controller->mediaPreviewOverlay()->geometry().center();
    EXPECT_EQ(countPosts(AppNotification::iconDisplaySizeChanged, [&] { sendPinch(viewport, overPreview, 0.2); }), 0);
    EXPECT_EQ(controller->iconDisplaySize(), 48);
    // Elsewhere the pinch resizes (and the size change ends the preview).
    EXPECT_EQ(countPosts(AppNotification::iconDisplaySizeChanged, [&] { sendPinch(viewport, QPointF(500, 400), 0.2); }),
              1);
    EXPECT_NEAR(controller->iconDisplaySize(), 48 * std::exp(0.24), 1e-6);
    EXPECT_FALSE(controller->isMediaPreviewShowing());
}

TEST_F(IconViewFixture, ScheduledReloadsAndACutNotificationInOneTurnGiveOneReset)
{
    makeFolder(3);
    QSignalSpy resets(controller->itemModel(), &QAbstractItemModel::modelReset);
    controller->scheduleReload();
    controller->scheduleReload();
    NotificationCenter::shared().post(AppNotification::cutStateChanged);
    EXPECT_EQ(resets.count(), 0);
    drainEvents();
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(IconViewFixture, TransferReportsReloadOnlyWhenTheInFlightPathsChange)
{
    makeFolder(3);
    QSignalSpy resets(controller->itemModel(), &QAbstractItemModel::modelReset);
    QSignalSpy refreshed(controller->itemModel(), &QAbstractItemModel::dataChanged);
    NotificationCenter::shared().post(AppNotification::transferStateChanged);
    drainEvents();
    EXPECT_EQ(resets.count(), 0);
    // The visible items are drawn again (tags arriving meanwhile may add single rows).
    const bool visibleRowsRefreshed = std::any_of(refreshed.begin(), refreshed.end(), [](const QList<QVariant> &args) {
        return args.at(0).value<QModelIndex>().row() == 0 && args.at(1).value<QModelIndex>().row() == 2;
    });
    EXPECT_TRUE(visibleRowsRefreshed);

    // A copy starts writing a placeholder into the folder: the path set changes, one full reload.
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    auto operation = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(1, Progress::Unit::Items),
        {QUrl::fromLocalFile("/src/a")}, {"a"}, QStringLiteral("dir"), QDateTime::currentDateTimeUtc(),
        std::nullopt, std::nullopt});
    tracker.registerOperation(operation);
    // The tracker is the process's: the operation ends with the case, also when a check stops it
    // early, or later cases would wait in vain for no operation to be running.
    const auto endOperation = qScopeGuard([&] { tracker.withdrawOperation(operation->id); });
    const QByteArray destination = QFile::encodeName(tree.path("dir/incoming.part"));
    tracker.registerDestination(destination, operation->id, 100, false, QFile::encodeName(tree.path("dir/incoming.txt")));
    ASSERT_FALSE(tracker.presentationDestinationPaths().isEmpty());
    drainEvents();
    EXPECT_EQ(resets.count(), 1);
    tracker.unregisterDestination(destination);
    drainEvents();
    EXPECT_EQ(resets.count(), 2);
}

TEST_F(IconViewFixture, HoverShowsOnlyTheLastMediaItemEnteredWithinTheDelay)
{
    makeFolder(0, {"a.mp4", "b.mp4", "c.mp3", "d.png"}, {"folder"});
    struct Step
    {
        int atMs;
        QString enter;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        int runUntilMs;
        QStringList shown;
    };
    const Case cases[] = {
        {"A, then B within 180 ms: only B", {{0, "a.mp4"}, {100, "b.mp4"}}, 279, {}},
        {"B 180 ms after it was entered", {{0, "a.mp4"}, {100, "b.mp4"}}, 280, {"b.mp4"}},
        {"leaving A does not cancel it", {{0, "a.mp4"}}, 180, {"a.mp4"}},
        {"entering A again keeps the first time", {{0, "a.mp4"}, {100, "a.mp4"}}, 180, {"a.mp4"}},
        {"a sound file too", {{0, "c.mp3"}}, 180, {"c.mp3"}},
        {"a picture or a folder: nothing", {{0, "d.png"}, {50, "folder"}}, 400, {}},
        {"a folder after A: A stays", {{0, "a.mp4"}, {190, "folder"}}, 400, {"a.mp4"}},
    };
    for (const Case &c : cases) {
        controller->dismissMediaPreview();
        overlay.shown.clear();
        int now = 0;
        for (const Step &step : c.steps) {
            time.advance(step.atMs - now);
            drainEvents();
            now = step.atMs;
            controller->requestMediaPreview(rowOf(step.enter));
        }
        time.advance(c.runUntilMs - now);
        drainEvents();
        QStringList shown;
        for (const QUrl &url : overlay.shown)
            shown.append(url.fileName());
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(controller->isMediaPreviewShowing(), !c.shown.isEmpty()) << c.name;
    }
}

TEST_F(IconViewFixture, ThePointerOverAMediaItemAsksForItsPreview)
{
    makeFolder(1, {"a.mp4"});
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget *viewport = controller->gridView()->viewport();
    QTest::mouseMove(viewport, centerOf(rowOf("f00.txt")));
    EXPECT_FALSE(controller->isMediaPreviewPending());
    QTest::mouseMove(viewport, centerOf(rowOf("a.mp4")));
    EXPECT_TRUE(controller->isMediaPreviewPending());
    time.advance(180);
    drainEvents();
    EXPECT_TRUE(controller->isMediaPreviewShowing());
    // Over the overlay a mouse-down belongs to the preview; elsewhere it ends the preview.
    press(centerOf(rowOf("a.mp4")));
    release(centerOf(rowOf("a.mp4")));
    drainEvents();
    EXPECT_TRUE(controller->isMediaPreviewShowing());
    press(background());
    release(background());
    drainEvents();
    EXPECT_FALSE(controller->isMediaPreviewShowing());
}

TEST_F(IconViewFixture, HoverPreviewEndsWhenScrolledAwayOrReloaded)
{
    makeFolder(60, {"a.mp4"});
    const int row = rowOf("a.mp4");
    ASSERT_EQ(row, 0);
    controller->requestMediaPreview(row);
    time.advance(180);
    drainEvents();
    ASSERT_TRUE(controller->isMediaPreviewShowing());
    const QRect iconBefore = controller->mediaPreviewOverlay()->geometry();
    EXPECT_EQ(iconBefore.size(), QSize(48, 48));

    QScrollBar *bar = controller->gridView()->verticalScrollBar();
    bar->setValue(20); // still visible: the overlay follows
    drainEvents();
    EXPECT_TRUE(controller->isMediaPreviewShowing());
    EXPECT_EQ(controller->mediaPreviewOverlay()->geometry(), iconBefore.translated(0, -20));
    bar->setValue(bar->maximum()); // scrolled away
    drainEvents();
    EXPECT_FALSE(controller->isMediaPreviewShowing());
    bar->setValue(0); // back: nothing until the pointer enters again
    drainEvents();
    EXPECT_FALSE(controller->isMediaPreviewShowing());

    overlay.shown.clear();
    controller->requestMediaPreview(row);
    time.advance(100);
    controller->reloadItems();
    time.advance(100);
    drainEvents();
    EXPECT_TRUE(overlay.shown.isEmpty());
    EXPECT_FALSE(controller->isMediaPreviewShowing());
}

TEST_F(IconViewFixture, MarqueeCombinesTheTouchedItemsWithTheSelectionAtArming)
{
    makeFolder(11);
    // From the top-left margin to the middle of item 6 (second row, second column): items 0, 1, 5, 6.
    const QPoint corner = background();
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        QSet<int> initial;
        QSet<int> afterDrag;
        QSet<int> afterDragBack; // back to touching item 0 only
    };
    const Case cases[] = {
        {"plain", Qt::NoModifier, {3}, {0, 1, 5, 6}, {0}},
        {"Shift unites", Qt::ShiftModifier, {3, 6}, {0, 1, 3, 5, 6}, {0, 3, 6}},
        {"Ctrl toggles", Qt::ControlModifier, {1, 3}, {0, 3, 5, 6}, {0, 1, 3}},
        {"Ctrl and Shift toggle", Qt::ControlModifier | Qt::ShiftModifier, {1, 3}, {0, 3, 5, 6}, {0, 1, 3}},
    };
    MarqueeOverlay *marquee = controller->gridView()->marqueeOverlay();
    for (const Case &c : cases) {
        controller->gridView()->selectRows(c.initial);
        pane.selections.clear();
        press(corner, c.modifiers);
        move(corner + QPoint(2, 0)); // under 3 points: nothing yet
        EXPECT_FALSE(marquee->isVisible()) << c.name;
        move(centerOf(6));
        EXPECT_TRUE(marquee->isVisible()) << c.name;
        EXPECT_EQ(selectedRows(), c.afterDrag) << c.name;
        move(corner + QPoint(16, 16));
        EXPECT_EQ(selectedRows(), c.afterDragBack) << c.name;
        release(corner + QPoint(16, 16), c.modifiers);
        EXPECT_FALSE(marquee->isVisible()) << c.name;
        EXPECT_EQ(selectedRows(), c.afterDragBack) << c.name;
        // Reported while it changed and once more at the end.
        ASSERT_GE(pane.selections.size(), 2) << c.name;
        EXPECT_EQ(pane.selections.size(), 3) << c.name;
        EXPECT_EQ(pane.count("fileViewDidBecomeActive"), 0) << c.name;
    }
}

// Another program adds a file that sorts first while a Shift-marquee is dragged: the items
// selected at arming stay selected where they now are, and no item is selected for the row it
// moved into.
TEST_F(IconViewFixture, MarqueeKeepsTheSelectionAtArmingOnItsItemsWhileRowsCome)
{
    makeFolder(11);
    controller->gridView()->selectRows({QSet<int>{rowOf("f03.txt"), rowOf("f08.txt")}});
    const QPoint corner = background();
    press(corner, Qt::ShiftModifier);
    move(centerOf(6));
    ASSERT_EQ(selectedRows(), (QSet<int>{0, 1, 3, 5, 6, 8}));

    tree.file(QStringLiteral("dir/a-new.txt"), "x");
    ASSERT_TRUE(waitUntil([&] { return model->items().size() == 12; }));
    controller->reloadItems();
    drainEvents();
    ASSERT_EQ(rowOf("a-new.txt"), 0);
    move(centerOf(6) + QPoint(1, 1));
    release(centerOf(6) + QPoint(1, 1), Qt::ShiftModifier);

    QStringList selected;
    for (const int row : selectedRows())
        selected << names().at(row);
    selected.sort();
    // The rectangle now touches a-new, f00, f04 and f05; f03 and f08 were selected at arming.
    EXPECT_EQ(selected, (QStringList{"a-new.txt", "f00.txt", "f03.txt", "f04.txt", "f05.txt", "f08.txt"}));
    QStringList reported = lastReport();
    reported.sort();
    EXPECT_EQ(reported, selected);
}

TEST_F(IconViewFixture, MarqueeThatEndsWhereItBeganStillReportsOnce)
{
    makeFolder(11);
    controller->gridView()->selectRows({0});
    press(background());
    move(centerOf(0));
    move(background() + QPoint(15, 15)); // over the margin only: nothing touched
    move(centerOf(0));
    release(centerOf(0));
    EXPECT_EQ(selectedRows(), QSet<int>{0});
    ASSERT_FALSE(pane.selections.isEmpty());
    EXPECT_EQ(lastReport(), QStringList{"f00.txt"});
}

TEST_F(IconViewFixture, BackgroundClicksClearTheSelectionUnlessAModifierIsHeld)
{
    makeFolder(5);
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers pressModifiers;
        Qt::KeyboardModifiers releaseModifiers;
        QPoint drift;
        bool clears;
    };
    const Case cases[] = {
        {"plain click", {}, {}, {}, true},
        {"a drift under 3 points is a click", {}, {}, {2, 1}, true},
        {"Shift at mouse-up", Qt::ShiftModifier, Qt::ShiftModifier, {}, false},
        {"Ctrl at mouse-up", Qt::ControlModifier, Qt::ControlModifier, {}, false},
    };
    for (const Case &c : cases) {
        controller->gridView()->selectRows({1, 2});
        pane.clear();
        press(background(), c.pressModifiers);
        if (!c.drift.isNull())
            move(background() + c.drift);
        release(background() + c.drift, c.releaseModifiers);
        EXPECT_EQ(selectedRows().isEmpty(), c.clears) << c.name;
        EXPECT_EQ(pane.selections.size(), c.clears ? 1 : 0) << c.name;
        if (c.clears) {
            EXPECT_TRUE(pane.selections.last().isEmpty()) << c.name;
        }
        EXPECT_EQ(pane.count("fileViewDidBecomeActive"), c.clears ? 1 : 0) << c.name;
    }
}

TEST_F(IconViewFixture, ClicksOnItemsReportTheWholeSelection)
{
    makeFolder(5);
    QTest::mouseClick(controller->gridView()->viewport(), Qt::LeftButton, {}, centerOf(1));
    EXPECT_EQ(lastReport(), QStringList{"f01.txt"});
    QTest::mouseClick(controller->gridView()->viewport(), Qt::LeftButton, Qt::ControlModifier, centerOf(3));
    EXPECT_EQ(lastReport(), (QStringList{"f01.txt", "f03.txt"}));
    EXPECT_GE(pane.count("fileViewDidBecomeActive"), 2);
}

TEST_F(IconViewFixture, SecondaryClicksChooseTheItemsOfTheMenu)
{
    makeFolder(6);
    struct Case
    {
        const char *name;
        QSet<int> selected;
        int clickedRow; // -1: empty space
        QSet<int> selectedAfter;
        QStringList menuItems;
        bool anchoredAtPointer;
    };
    const Case cases[] = {
        {"an unselected item: selected alone", {1, 2}, 4, {4}, {"f04.txt"}, false},
        {"a selected item: all selected", {1, 2}, 2, {1, 2}, {"f01.txt", "f02.txt"}, false},
        {"empty space: the selection", {1, 2}, -1, {1, 2}, {"f01.txt", "f02.txt"}, false},
        {"empty space, nothing selected", {}, -1, {}, {}, true},
    };
    for (const Case &c : cases) {
        controller->gridView()->selectRows(c.selected);
        const QPoint point = c.clickedRow >= 0 ? centerOf(c.clickedRow) : QPoint(300, 480);
        for (int opening = 0; opening < 2; ++opening) {
            const std::unique_ptr<QMenu> menu = controller->makeContextMenu(point);
            EXPECT_EQ(menu->actions().size(), 1) << c.name; // never the entries of an earlier opening
        }
        EXPECT_EQ(selectedRows(), c.selectedAfter) << c.name;
        EXPECT_EQ(namesOf(pane.menuRequests.last().items), c.menuItems) << c.name;
        EXPECT_EQ(pane.menuRequests.last().anchor.size() == QSize(1, 1), c.anchoredAtPointer) << c.name;
    }
}

TEST_F(IconViewFixture, SelectItemsMatchesPathsWhileSelectItemMatchesUrls)
{
    makeFolder(2, {}, {"sub"});
    const QString sub = tree.path("dir/sub");
    struct Case
    {
        const char *name;
        QUrl url;
        bool pathMatch;
        bool urlMatch;
    };
    const Case cases[] = {
        {"plain", QUrl::fromLocalFile(sub), true, true},
        {"trailing slash", QUrl::fromLocalFile(sub + "/"), true, false},
        {"dot component", QUrl::fromLocalFile(tree.path("dir/./sub")), true, false},
        {"not listed", QUrl::fromLocalFile(tree.path("dir/other")), false, false},
    };
    const int subRow = rowOf("sub");
    for (const Case &c : cases) {
        controller->gridView()->selectRows({0});
        pane.selections.clear();
        controller->selectItems({c.url}, false, false);
        EXPECT_EQ(selectedRows(), c.pathMatch ? QSet<int>{subRow} : QSet<int>{0}) << c.name;
        EXPECT_EQ(pane.selections.size(), c.pathMatch ? 1 : 0) << c.name;

        controller->gridView()->selectRows({0});
        pane.selections.clear();
        controller->selectItem(c.url, false, true);
        EXPECT_EQ(selectedRows(), c.urlMatch ? QSet<int>{subRow} : QSet<int>{0}) << c.name;
        EXPECT_EQ(pane.selections.size(), c.urlMatch ? 1 : 0) << c.name;
    }
}

TEST_F(IconViewFixture, SelectAllReportsTheListingAndAnchorsFollowTheSelection)
{
    makeFolder(4);
    // Select All is the program's selection: one report and no request to become active.
    pane.clear();
    controller->selectAllItems();
    EXPECT_EQ(selectedRows(), (QSet<int>{0, 1, 2, 3}));
    EXPECT_EQ(lastReport(), (QStringList{"f00.txt", "f01.txt", "f02.txt", "f03.txt"}));
    EXPECT_EQ(pane.calls, QStringList{"fileViewSelectionDidChange"});

    const auto anchor = controller->selectionAnchorRect({urlIn(tree, "dir/f02.txt")});
    ASSERT_TRUE(anchor.has_value());
    EXPECT_EQ(anchor->size(), QSize(90, 90));
    controller->gridView()->selectRows({});
    EXPECT_FALSE(controller->selectionAnchorRect({}).has_value());
}

TEST_F(IconViewFixture, KeysOfTheGrid)
{
    makeFolder(2, {}, {"App.app", "folder"});
    struct Case
    {
        const char *name;
        QString selected; // empty: nothing
        int key;
        Qt::KeyboardModifiers modifiers;
        QStringList navigated;
        int quickLooks;
    };
    const Case cases[] = {
        {"Ctrl+Down on a folder", "folder", Qt::Key_Down, Qt::ControlModifier, {"folder"}, 0},
        {"Ctrl+Down on a package: handled, the pane goes nowhere", "App.app", Qt::Key_Down, Qt::ControlModifier,
         {"App.app"}, 0},
        {"Ctrl+Down on a file: not handled", "f00.txt", Qt::Key_Down, Qt::ControlModifier, {}, 0},
        {"Space without a selection", "", Qt::Key_Space, {}, {}, 1},
        {"Shift+Space", "f00.txt", Qt::Key_Space, Qt::ShiftModifier, {}, 1},
    };
    for (const Case &c : cases) {
        pane.navigated.clear();
        pane.quickLookToggles = 0;
        controller->gridView()->selectRows(c.selected.isEmpty() ? QSet<int>{} : QSet<int>{rowOf(c.selected)});
        key(c.key, c.modifiers);
        EXPECT_EQ(namesOf(pane.navigated), c.navigated) << c.name;
        EXPECT_EQ(pane.quickLookToggles, c.quickLooks) << c.name;
    }
}

TEST_F(IconViewFixture, CtrlBackspaceWithNothingSelectedStartsNothing)
{
    makeFolder(2);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    drainEvents();
    EXPECT_FALSE(FileOperationManager::shared().undoManager().canUndo());
    EXPECT_TRUE(tree.exists("dir/f00.txt"));
    EXPECT_TRUE(tree.exists("dir/f01.txt"));
}

TEST_F(IconViewFixture, CtrlBackspaceMovesTheSelectionToTheTrashAndEmptiesIt)
{
    makeFolder(3);
    controller->gridView()->selectRows({1});
    pane.selections.clear();
    key(Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !tree.exists("dir/f01.txt") && !pane.selections.isEmpty(); }));
    EXPECT_TRUE(pane.selections.last().isEmpty());
    EXPECT_TRUE(selectedRows().isEmpty());
}

TEST_F(IconViewFixture, ReturnFollowsTheEnterKeySetting)
{
    makeFolder(3, {}, {"folder"});
    struct Case
    {
        const char *name;
        EnterKeyBehavior behavior;
        QString selected;
        bool editing;
        QStringList opened;
        QStringList navigated;
        QString selectedAfter;
    };
    const Case cases[] = {
        {"rename", EnterKeyBehavior::rename, "f01.txt", true, {}, {}, "f01.txt"},
        {"open a file", EnterKeyBehavior::open, "f01.txt", false, {"f01.txt"}, {}, "f01.txt"},
        {"open a folder", EnterKeyBehavior::open, "folder", false, {}, {"folder"}, "folder"},
        {"next item", EnterKeyBehavior::nextRow, "f01.txt", false, {}, {}, "f02.txt"},
        {"next item on the last one", EnterKeyBehavior::nextRow, "f02.txt", false, {}, {}, "f02.txt"},
        {"none", EnterKeyBehavior::none, "f01.txt", false, {}, {}, "f01.txt"},
    };
    for (const Case &c : cases) {
        Settings::shared().setEnterKeyBehavior(c.behavior);
        pane.opened.clear();
        pane.navigated.clear();
        pane.selections.clear();
        controller->gridView()->selectRows({rowOf(c.selected)});
        key(Qt::Key_Return);
        EXPECT_EQ(controller->isEditing(), c.editing) << c.name;
        EXPECT_EQ(namesOf(pane.opened), c.opened) << c.name;
        EXPECT_EQ(namesOf(pane.navigated), c.navigated) << c.name;
        EXPECT_EQ(selectedRows(), QSet<int>{rowOf(c.selectedAfter)}) << c.name;
        if (c.behavior == EnterKeyBehavior::nextRow) {
            EXPECT_EQ(lastReport(), QStringList{c.selectedAfter}) << c.name;
        }
        controller->cancelInlineRename();
    }
}

TEST_F(IconViewFixture, ReturnWithoutASelectionIsNotHandled)
{
    makeFolder(2);
    Settings::shared().setEnterKeyBehavior(EnterKeyBehavior::open);
    EXPECT_FALSE(controller->handleEnterKey());
    EXPECT_TRUE(pane.opened.isEmpty());
}

// The name without its extension is selected from its end back to its start: the cursor stands at
// the start, so a name wider than its cell shows from its first character.
TEST_F(IconViewFixture, RenameSelectsTheNameBeforeTheLastDotAndCommitsThroughThePane)
{
    const QString longStem = QStringLiteral("a name wider than the whole view, ").repeated(6);
    makeFolder(0, {"report.final.pdf", ".bashrc", longStem + ".txt"}, {"a.b"});
    model->setShowHiddenFiles(true);
    ASSERT_TRUE(waitUntil([&] { return model->items().size() == 4; }));
    controller->reloadItems();
    struct Case
    {
        QString name;
        QString selectedText;
    };
    const Case cases[] = {
        {"report.final.pdf", "report.final"}, {"a.b", "a.b"}, {".bashrc", ""}, {longStem + ".txt", longStem}};
    for (const Case &c : cases) {
        controller->gridView()->selectRows({rowOf(c.name)});
        controller->beginInlineRename();
        auto *editor = qobject_cast<QLineEdit *>(controller->gridView()->editorWidget());
        ASSERT_NE(editor, nullptr) << c.name.toStdString();
        EXPECT_EQ(editor->text(), c.name);
        EXPECT_EQ(editor->selectedText(), c.selectedText) << c.name.toStdString();
        EXPECT_EQ(editor->cursorPosition(), 0) << c.name.toStdString();
        if (c.name.startsWith(longStem)) {
            ASSERT_GT(editor->fontMetrics().horizontalAdvance(c.name), editor->contentsRect().width());
        }
        editor->grab(); // painted, the text scrolls to show its cursor
        EXPECT_EQ(editor->cursorPositionAt(QPoint(editor->contentsRect().left() + 1, editor->height() / 2)), 0)
            << c.name.toStdString() << ": the text at the editor's left edge is the name's start";
        controller->cancelInlineRename();
        EXPECT_FALSE(controller->isEditing());
    }
    EXPECT_TRUE(pane.renames.isEmpty());

    controller->gridView()->selectRows({rowOf("report.final.pdf")});
    controller->beginInlineRename();
    auto *editor = qobject_cast<QLineEdit *>(controller->gridView()->editorWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("  report.pdf ");
    QTest::keyClick(editor, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(controller->isEditing());
    ASSERT_EQ(pane.renames.size(), 1);
    EXPECT_EQ(pane.renames[0].first->name(), "report.final.pdf");
    EXPECT_EQ(pane.renames[0].second, "report.pdf");

    // The unchanged name with spaces around it, or Escape: nothing is renamed.
    controller->beginInlineRename();
    editor = qobject_cast<QLineEdit *>(controller->gridView()->editorWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(" report.final.pdf  ");
    QTest::keyClick(editor, Qt::Key_Return);
    drainEvents();
    controller->beginInlineRename();
    editor = qobject_cast<QLineEdit *>(controller->gridView()->editorWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("other.pdf");
    QTest::keyClick(editor, Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(controller->isEditing());
    EXPECT_EQ(pane.renames.size(), 1);
}

// Where a line editor shows its text cursor (Qt::ImCursorRectangle) or the selection's other end
// (Qt::ImAnchorRectangle): the middle of the rectangle it reports, which has some room around it.
// The editor scrolls its text as it paints, so it paints first.
static QPoint caretAt(QLineEdit *editor, Qt::InputMethodQuery query)
{
    editor->repaint();
    return editor->inputMethodQuery(query).toRect().center();
}

// A name wider than its cell is edited whole: the editor grows to the name inside the view, so
// the name starts at the editor's left edge and ends before its right one, also while the name
// typed grows; a name wider than the view gets an editor as wide as the view.
TEST_F(IconViewFixture, TheRenameEditorShowsTheWholeNameFromItsFirstCharacter)
{
    const QString japanese = QStringLiteral("名称未設定フォルダ");
    const QString english = QStringLiteral("untitled folder with a longer name");
    const QString endless = QString(150, QLatin1Char('w'));
    makeFolder(0, {}, {japanese, english, endless});
    QWidget *viewport = controller->gridView()->viewport();
    struct Case
    {
        QString name;
        bool fitsTheView;
    };
    const Case cases[] = {{japanese, true}, {english, true}, {endless, false}};
    for (const Case &c : cases) {
        const std::string label = c.name.left(20).toStdString();
        controller->gridView()->selectRows({rowOf(c.name)});
        controller->beginInlineRename();
        auto *editor = qobject_cast<QLineEdit *>(controller->gridView()->editorWidget());
        ASSERT_NE(editor, nullptr) << label;
        ASSERT_EQ(editor->selectedText(), c.name) << label;
        EXPECT_TRUE(viewport->rect().contains(editor->geometry())) << label;
        if (c.fitsTheView) {
            // The selection runs from the name's first character (the anchor) to its last.
            EXPECT_TRUE(editor->rect().contains(caretAt(editor, Qt::ImAnchorRectangle))) << label;
            EXPECT_TRUE(editor->rect().contains(caretAt(editor, Qt::ImCursorRectangle))) << label;
            const int before = editor->width();
            editor->insert(c.name + QStringLiteral(" 2"));
            EXPECT_GT(editor->width(), before) << label;
            EXPECT_TRUE(editor->rect().contains(caretAt(editor, Qt::ImCursorRectangle))) << label;
            editor->home(false);
            EXPECT_TRUE(editor->rect().contains(caretAt(editor, Qt::ImCursorRectangle))) << label;
        } else {
            EXPECT_EQ(editor->width(), viewport->width()) << label;
        }
        controller->cancelInlineRename();
    }
    EXPECT_TRUE(pane.renames.isEmpty());
}

TEST_F(IconViewFixture, CancellingARenameTakesTheFocusOnlyFromItsOwnEditor)
{
    makeFolder(2);
    auto *elsewhere = new QLineEdit(window.get());
    elsewhere->show();
    controller->gridView()->selectRows({0});
    controller->beginInlineRename();
    ASSERT_TRUE(controller->isEditing());
    controller->cancelInlineRename();
    EXPECT_FALSE(controller->isEditing());
    EXPECT_TRUE(controller->gridView()->hasFocus());

    elsewhere->setFocus();
    ASSERT_TRUE(waitUntil([&] { return elsewhere->hasFocus(); }));
    controller->cancelInlineRename();
    EXPECT_TRUE(elsewhere->hasFocus());
}

TEST_F(IconViewFixture, AClickOnTheOnlySelectedItemRenamesAfterTheDelay)
{
    makeFolder(3);
    const int delay = std::max(QApplication::styleHints()->mouseDoubleClickInterval(), 150);
    QWidget *viewport = controller->gridView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centerOf(1));
    EXPECT_FALSE(controller->isRenamePending()); // the first click selects
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centerOf(1));
    EXPECT_TRUE(controller->isRenamePending());
    time.advance(delay - 1);
    EXPECT_FALSE(controller->isEditing());
    time.advance(1);
    EXPECT_TRUE(controller->isEditing());
    controller->cancelInlineRename();

    struct Case
    {
        const char *name;
        std::function<void()> interrupt;
    };
    const Case cancels[] = {
        {"selecting another item", [&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, centerOf(2)); }},
        {"a double click", [&] { doubleClick(centerOf(1)); }},
        {"a background click", [&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, background()); }},
        {"cancelInlineRename", [&] { controller->cancelInlineRename(); }},
    };
    for (const Case &c : cancels) {
        controller->gridView()->selectRows({1});
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centerOf(1));
        ASSERT_TRUE(controller->isRenamePending()) << c.name;
        c.interrupt();
        EXPECT_FALSE(controller->isRenamePending()) << c.name;
        time.advance(delay);
        EXPECT_FALSE(controller->isEditing()) << c.name;
    }
    // With a modifier the click starts no rename.
    controller->gridView()->selectRows({1});
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, centerOf(1));
    EXPECT_FALSE(controller->isRenamePending());
    // In a pane that stays inactive the click only asks for activation.
    pane.active = false;
    pane.suppressActivation = true;
    controller->gridView()->selectRows({1});
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centerOf(1));
    EXPECT_FALSE(controller->isRenamePending());
}

// "Click a file, then drag it": a press held on the only selected item opens no editor, however
// long it is held; the rename waits for the release, and a press that becomes a drag starts none.
TEST_F(IconViewFixture, APressHeldOnTheSelectedItemRenamesOnlyWhenReleased)
{
    makeFolder(3);
    const int delay = std::max(QApplication::styleHints()->mouseDoubleClickInterval(), 150);
    controller->gridView()->selectRows({1});
    press(centerOf(1));
    time.advance(delay * 3);
    EXPECT_FALSE(controller->isRenamePending());
    EXPECT_FALSE(controller->isEditing());
    release(centerOf(1));
    EXPECT_TRUE(controller->isRenamePending());
    time.advance(delay);
    EXPECT_TRUE(controller->isEditing());
    controller->cancelInlineRename();

    // A release away from the press ends no click (the drag it was began and ended in between).
    controller->gridView()->selectRows({1});
    press(centerOf(1));
    release(centerOf(1) + QPoint(QApplication::startDragDistance() + 2, 0));
    time.advance(delay);
    EXPECT_FALSE(controller->isRenamePending());
    EXPECT_FALSE(controller->isEditing());
}

TEST_F(IconViewFixture, ANewItemIsSelectedAndRenamedAfterATenthOfASecond)
{
    makeFolder(3);
    controller->selectItemAndBeginRename(urlIn(tree, "dir/f02.txt/")); // plain URL: no match
    time.advance(200);
    EXPECT_FALSE(controller->isEditing());
    controller->selectItemAndBeginRename(urlIn(tree, "dir/f02.txt"));
    EXPECT_EQ(selectedRows(), QSet<int>{2});
    time.advance(99);
    EXPECT_FALSE(controller->isEditing());
    time.advance(1);
    EXPECT_TRUE(controller->isEditing());
}

TEST_F(IconViewFixture, ArrowKeysWalkTheGrid)
{
    makeFolder(11); // five columns: rows of 5, 5 and 1
    ASSERT_EQ(controller->gridView()->gridLayout().columns(), 5);
    struct Case
    {
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {0, Qt::Key_Right, 1}, {4, Qt::Key_Right, 5}, {5, Qt::Key_Left, 4},  {0, Qt::Key_Left, 0},
        {1, Qt::Key_Down, 6},  {7, Qt::Key_Down, 10}, {10, Qt::Key_Down, 10}, {2, Qt::Key_Up, 2},
        {8, Qt::Key_Up, 3},    {10, Qt::Key_Right, 10}, {6, Qt::Key_End, 10}, {6, Qt::Key_Home, 0},
    };
    for (const Case &c : cases) {
        IconGridView *grid = controller->gridView();
        grid->setCurrentIndex(grid->model()->index(c.from, 0));
        key(c.key);
        EXPECT_EQ(grid->currentIndex().row(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(selectedRows(), QSet<int>{c.to}) << c.from << " key " << c.key;
    }
    EXPECT_EQ(lastReport(), QStringList{"f00.txt"}); // the last move, to item 0, was reported
}

// Keys that move to an item off screen bring it into view: End, Home, and a typed name.
TEST_F(IconViewFixture, KeysThatSelectAnItemOffScreenScrollToIt)
{
    makeFolder(300);
    IconGridView *grid = controller->gridView();
    const auto onScreen = [&](int row) {
        const QRectF frame = grid->contentFrame(row);
        const qreal top = grid->verticalScrollBar()->value();
        return frame.top() >= top && frame.bottom() <= top + grid->viewport()->height();
    };
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    ASSERT_FALSE(onScreen(299)) << "the folder must not fit on screen";
    key(Qt::Key_End);
    EXPECT_EQ(selectedRows(), QSet<int>{299});
    EXPECT_TRUE(onScreen(299)) << "End";
    key(Qt::Key_Home);
    EXPECT_EQ(selectedRows(), QSet<int>{0});
    EXPECT_TRUE(onScreen(0)) << "Home";
    QTest::keyClicks(grid, QStringLiteral("f250"));
    EXPECT_EQ(selectedRows(), QSet<int>{rowOf(QStringLiteral("f250.txt"))});
    EXPECT_TRUE(onScreen(rowOf(QStringLiteral("f250.txt")))) << "a typed name";
}

TEST_F(IconViewFixture, UndoAndRedoActOnFileOperationsAndReloadEveryView)
{
    makeFolder(1);
    IconGridView *grid = controller->gridView();
    EXPECT_FALSE(grid->undoAction()->isEnabled());
    EXPECT_EQ(grid->undoAction()->text(), L10n::text("menu.undo"));
    EXPECT_EQ(grid->redoAction()->text(), L10n::text("menu.redo"));
    UndoManager &undo = FileOperationManager::shared().undoManager();
    int undone = 0;
    QObject target;
    undo.registerUndo(&target, [&] { ++undone; });
    undo.setActionName(L10n::text("menu.moveToTrash"));
    EXPECT_TRUE(grid->undoAction()->isEnabled());
    EXPECT_EQ(grid->undoAction()->text(), L10n::format("menu.undo.withAction", {L10n::text("menu.moveToTrash")}));
    QVariant postedObject = QStringLiteral("none yet");
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &context,
                                             [&](const Notification &n) { postedObject = n.object; });
    FileUndoActions::undo();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(postedObject.isValid());
    // With nothing left to undo it is still sent, and the views still reload.
    postedObject = QStringLiteral("none yet");
    FileUndoActions::undo();
    EXPECT_FALSE(postedObject.isValid());
}

TEST(IconViewPreviewHostTest, TheHoverPreviewIsTheInlineQuickLookHostThatWaitsForTheUser)
{
    IconViewController controller;
    auto *host = qobject_cast<InlineQuickLookPreviewHostView *>(controller.mediaPreviewOverlay());
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->previewView(), nullptr);
    EXPECT_FALSE(host->previewView()->autostarts());
    EXPECT_TRUE(host->isHidden());
}

TEST_F(IconViewFixture, DoubleClicksOpenFilesAndPackagesAndEnterFolders)
{
    makeFolder(1, {}, {"App.app", "folder"});
    for (const QString &name : {QString("f00.txt"), QString("App.app"), QString("folder")})
        doubleClick(centerOf(rowOf(name)));
    EXPECT_EQ(namesOf(pane.opened), (QStringList{"f00.txt", "App.app"}));
    EXPECT_EQ(namesOf(pane.navigated), QStringList{"folder"});
    doubleClick(QPoint(500, 450));
    EXPECT_EQ(pane.opened.size() + pane.navigated.size(), 3);
}

TEST_F(IconViewFixture, ReloadKeepsTheSelectionByUrlOnTheNextTurnWithoutReporting)
{
    makeFolder(4);
    controller->gridView()->selectRows({1, 3});
    model->replaceSelection(controller->selectedFileItems()); // the pane holds what the grid selects
    pane.selections.clear();
    tree.file("dir/a-first.txt", "x"); // shifts every row by one
    model->reloadContents();
    ASSERT_TRUE(waitUntil([&] { return model->items().size() == 5; }));
    controller->reloadItems();
    drainEvents();
    EXPECT_EQ(selectedRows(), (QSet<int>{rowOf("f01.txt"), rowOf("f03.txt")}));
    EXPECT_TRUE(pane.selections.isEmpty());

    // Pending URLs win over the current selection, and are used once.
    controller->setSelectionURLsForNextReload({urlIn(tree, "dir/f00.txt"), urlIn(tree, "dir/gone.txt")});
    controller->reloadItems();
    EXPECT_FALSE(controller->selectionPathsForNextReload().has_value());
    drainEvents();
    EXPECT_EQ(selectedRows(), QSet<int>{rowOf("f00.txt")});
}

// While a job empties a large folder its listing comes again and again: the files that left lose
// their cells in place, with no reset, and the grid keeps the others selected, the current item
// and where it was scrolled; the pane hears of the smaller selection once per listing, not once
// per run of rows that left.
TEST_F(IconViewFixture, FilesThatLeaveOrComeAreRemovedAndInsertedInPlaceAndTheSelectionFollows)
{
    makeFolder(60);
    IconGridView *grid = controller->gridView();
    QSet<int> all;
    for (int row = 0; row < 60; ++row)
        all.insert(row);
    grid->selectRows(all);
    model->replaceSelection(controller->selectedFileItems());
    grid->selectionModel()->setCurrentIndex(grid->model()->index(rowOf("f59.txt"), 0), QItemSelectionModel::NoUpdate);
    QScrollBar *bar = grid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    pane.selections.clear();
    QSignalSpy resets(controller->itemModel(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(controller->itemModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserts(controller->itemModel(), &QAbstractItemModel::rowsInserted);

    // Every other one of the first twenty files leaves (ten runs of one row), and one comes
    // amid the selected ones: it is not selected.
    QStringList kept;
    for (int i = 0; i < 60; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        if (i < 20 && i % 2 == 0)
            ASSERT_TRUE(QFile::remove(tree.path("dir/" + name)));
        else
            kept << name;
    }
    tree.file("dir/f30a.txt", "x");
    model->reloadContents();
    ASSERT_TRUE(waitUntil([&] { return model->items().size() == 51; }));
    controller->reloadItems();
    drainEvents();

    QStringList shown = kept;
    shown.insert(shown.indexOf("f30.txt") + 1, "f30a.txt");
    EXPECT_EQ(names(), shown);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 10);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(namesOf(controller->selectedFileItems()), kept);
    EXPECT_EQ(grid->currentIndex().row(), rowOf("f59.txt"));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(pane.selections.size(), 1);
    EXPECT_EQ(lastReport(), kept);
}

TEST_F(IconViewFixture, SearchModeShowsTheFolderInTheTooltip)
{
    makeFolder(1);
    const QModelIndex index = controller->itemModel()->index(0);
    EXPECT_FALSE(index.data(Qt::ToolTipRole).isValid());
    controller->itemModel()->setItems(model->items(), true);
    const QString tooltip = controller->itemModel()->index(0).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tooltip.startsWith("f00.txt\n"));
    EXPECT_TRUE(tooltip.endsWith("/dir"));
}

} // namespace

// The arrow keys start from the selection the program made, whatever made it: Right after it
// selects the item right of the (first) selected one, never one right of an item left behind.
TEST_F(IconViewFixture, RightAfterAProgramSelectionMovesOnFromThatSelection)
{
    makeFolder(8); // one row of five, one of three
    IconGridView *grid = controller->gridView();
    ASSERT_EQ(grid->gridLayout().columns(), 5);
    struct Case
    {
        const char *name;
        std::function<void()> select; // selects f06.txt the program's way
    };
    const Case cases[] = {
        {"a result of a paste", [&] { controller->selectItems({urlIn(tree, "dir/f06.txt")}, true, false); }},
        {"a new view or a reload", [&] {
             controller->setSelectionURLsForNextReload({urlIn(tree, "dir/f06.txt")});
             controller->reloadItems();
             drainEvents();
         }},
        {"an icon-size change", [&] {
             grid->selectionModel()->select(grid->model()->index(rowOf("f06.txt"), 0),
                                            QItemSelectionModel::ClearAndSelect);
             model->replaceSelection(controller->selectedFileItems());
             controller->applyIconDisplaySize(controller->iconDisplaySize() + 8);
             drainEvents();
         }},
        {"the items of a context menu", [&] { controller->makeContextMenu(centerOf(rowOf("f06.txt"))); }},
        {"a new item to rename", [&] {
             controller->selectItemAndBeginRename(urlIn(tree, "dir/f06.txt"));
             controller->cancelInlineRename();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentIndex(grid->model()->index(1, 0)); // f01.txt, where the keys were
        c.select();
        ASSERT_EQ(selectedRows(), QSet<int>{rowOf("f06.txt")});
        key(Qt::Key_Right);
        EXPECT_EQ(selectedRows(), QSet<int>{rowOf("f07.txt")});
        EXPECT_EQ(grid->currentIndex().row(), rowOf("f07.txt"));
    }
}
