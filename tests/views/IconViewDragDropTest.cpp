#include "IconViewFixture.h"

#include "progress/FileOperationProgressTracker.h"
#include "views/IconGridView.h"
#include "views/IconViewController.h"

#include "support/FileOperationsSettled.h"
#include "support/SharedPoolGate.h"
#include "support/ui/ViewEvents.h"

#include <QFile>
#include <QMimeData>

namespace {

constexpr Qt::DropActions kAllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

class IconViewDragDropTest : public IconViewFixture
{
protected:
    // A case may end in the middle of a drag; it ends here, while the grid that took it exists.
    void TearDown() override
    {
        if (controller)
            ViewEvents::dragLeave(viewport());
        IconViewFixture::TearDown();
    }

    IconGridView &grid() { return *controller->gridView(); }
    QWidget &viewport() { return *grid().viewport(); }
    DropTargetState stateOf(const QString &name) { return grid().dropTargetState(rowOf(name)); }
    QString targetName()
    {
        const FileItemPtr &folder = controller->currentDropTargetFolder();
        return folder ? folder->name() : QString();
    }
    // A point below an item's cell, the given distance from its centre.
    QPoint below(const QString &name, int distance)
    {
        const QRect cell = grid().visualRect(grid().model()->index(rowOf(name), 0));
        return cell.center() + QPoint(0, distance);
    }
    std::unique_ptr<QMimeData> dragOf(const QString &path)
    {
        return std::unique_ptr<QMimeData>(ViewEvents::fileUrlsMimeData({QUrl::fromLocalFile(path)}));
    }
};

TEST_F(IconViewDragDropTest, TheNearestFolderWithinReachIsTheMarkedTarget)
{
    const QString dragged = tree.file(QStringLiteral("src/x.txt"), "x");
    makeFolder(0, {QStringLiteral("a.txt")}, {QStringLiteral("A"), QStringLiteral("B")});
    const auto data = dragOf(dragged);
    const int cellHalf = grid().visualRect(grid().model()->index(rowOf(QStringLiteral("A")), 0)).height() / 2;

    ViewEvents::dragEnter(viewport(), centerOf(rowOf(QStringLiteral("A"))), *data, kAllActions);
    EXPECT_EQ(targetName(), QStringLiteral("A"));
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::highlighted);
    // Just below the cell, still within reach of its centre.
    ViewEvents::dragMove(viewport(), below(QStringLiteral("B"), cellHalf + 8), *data, kAllActions);
    EXPECT_EQ(targetName(), QStringLiteral("B"));
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::none);
    EXPECT_EQ(stateOf(QStringLiteral("B")), DropTargetState::highlighted);
    // The nearest item is a file: no target, even with a folder a little farther.
    ViewEvents::dragMove(viewport(), centerOf(rowOf(QStringLiteral("a.txt"))), *data, kAllActions);
    EXPECT_EQ(targetName(), QString());
    EXPECT_EQ(stateOf(QStringLiteral("B")), DropTargetState::none);
    // Out of reach of every item.
    ViewEvents::dragMove(viewport(), below(QStringLiteral("A"), int(IconViewController::kDropTargetReach) + 5), *data,
                         kAllActions);
    EXPECT_EQ(targetName(), QString());
    // The drop goes into the folder the last update marked, and the mark goes at once.
    const QPoint overA = centerOf(rowOf(QStringLiteral("A")));
    ViewEvents::dragMove(viewport(), overA, *data, kAllActions, Qt::ControlModifier);
    EXPECT_TRUE(ViewEvents::drop(viewport(), overA, *data, kAllActions, Qt::ControlModifier));
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::none);
    EXPECT_EQ(targetName(), QString());
    ASSERT_TRUE(waitUntil([&] { return !pane.operationSelections.isEmpty(); }));
    EXPECT_EQ(tree.read(QStringLiteral("dir/A/x.txt")), "x");
    EXPECT_EQ(tree.read(QStringLiteral("src/x.txt")), "x");
}

TEST_F(IconViewDragDropTest, ADragThatEntersOverARefusedPlaceStaysWithTheGrid)
{
    makeFolder(1, {}, {QStringLiteral("A"), QStringLiteral("B")});
    // The pane shows a folder inside the dragged one: every place of it is refused, yet the grid
    // takes the entry, so moves keep reaching it.
    const auto data = dragOf(tree.path(QStringLiteral("dir")));
    EXPECT_TRUE(ViewEvents::dragEnter(viewport(), centerOf(rowOf(QStringLiteral("A"))), *data, kAllActions));
    EXPECT_FALSE(ViewEvents::dragMove(viewport(), centerOf(rowOf(QStringLiteral("B"))), *data, kAllActions));
    EXPECT_FALSE(ViewEvents::drop(viewport(), centerOf(rowOf(QStringLiteral("B"))), *data, kAllActions));
    drainEvents();
    EXPECT_TRUE(tree.exists(QStringLiteral("dir/B")));
}

TEST_F(IconViewDragDropTest, ADraggedFolderIsNoTargetAndNeverOpens)
{
    makeFolder(1, {}, {QStringLiteral("A")});
    const auto data = dragOf(tree.path(QStringLiteral("dir/A")));
    ViewEvents::dragEnter(viewport(), centerOf(rowOf(QStringLiteral("A"))), *data, kAllActions);
    EXPECT_EQ(targetName(), QString());
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::none);
    time.advance(2000);
    EXPECT_TRUE(pane.navigated.isEmpty());
}

TEST_F(IconViewDragDropTest, AFolderUnderARestingDragBlinksTwiceAndOpens)
{
    const QString dragged = tree.file(QStringLiteral("src/x.txt"));
    makeFolder(1, {}, {QStringLiteral("A")});
    const auto data = dragOf(dragged);
    ViewEvents::dragEnter(viewport(), centerOf(rowOf(QStringLiteral("A"))), *data, kAllActions);
    QList<DropTargetState> seen;
    for (int step = 0; step < 9; ++step) {
        time.advance(100);
        seen << stateOf(QStringLiteral("A"));
    }
    using S = DropTargetState;
    EXPECT_EQ(seen, (QList<S>{S::highlighted, S::highlighted, S::highlighted, S::highlighted, S::blinkOn, S::blinkOff,
                              S::blinkOn, S::blinkOff, S::none}));
    ASSERT_EQ(pane.navigated.size(), 1);
    EXPECT_EQ(pane.navigated[0]->name(), QStringLiteral("A"));
    EXPECT_EQ(targetName(), QString());
}

TEST_F(IconViewDragDropTest, AClearLeavesTheMarkWhileExitAndDropRemoveIt)
{
    const QString dragged = tree.file(QStringLiteral("src/x.txt"));
    makeFolder(1, {}, {QStringLiteral("A")});
    const auto data = dragOf(dragged);
    const QPoint overA = centerOf(rowOf(QStringLiteral("A")));
    ViewEvents::dragEnter(viewport(), overA, *data, kAllActions);
    time.advance(550);
    ASSERT_EQ(stateOf(QStringLiteral("A")), DropTargetState::blinkOn);
    controller->springLoadingController().cancel();
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::highlighted);

    ViewEvents::dragMove(viewport(), overA, *data, kAllActions);
    time.advance(550);
    ASSERT_EQ(stateOf(QStringLiteral("A")), DropTargetState::blinkOn);
    ViewEvents::dragLeave(viewport());
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::none);
    EXPECT_EQ(targetName(), QString());

    ViewEvents::dragEnter(viewport(), overA, *data, kAllActions);
    time.advance(550);
    ASSERT_EQ(stateOf(QStringLiteral("A")), DropTargetState::blinkOn);
    EXPECT_TRUE(ViewEvents::drop(viewport(), overA, *data, kAllActions, Qt::ControlModifier));
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::none);
    time.advance(2000);
    EXPECT_TRUE(pane.navigated.isEmpty());
}

TEST_F(IconViewDragDropTest, NothingImportableIsRefusedAndShowsNoTarget)
{
    makeFolder(1, {}, {QStringLiteral("A")});
    QMimeData data;
    data.setData(QStringLiteral("application/x-unknown"), "x");
    EXPECT_FALSE(ViewEvents::dragEnter(viewport(), centerOf(rowOf(QStringLiteral("A"))), data, kAllActions));
    EXPECT_EQ(targetName(), QString());
    EXPECT_EQ(stateOf(QStringLiteral("A")), DropTargetState::none);
    EXPECT_FALSE(ViewEvents::drop(viewport(), centerOf(rowOf(QStringLiteral("A"))), data, kAllActions));
}

TEST_F(IconViewDragDropTest, ADragOfTheSelectionLeavesOutItemsStillBeingWritten)
{
    makeFolder(2);
    const QString writing = tree.path(QStringLiteral("dir/f01.txt"));
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(4), {QUrl::fromLocalFile(QStringLiteral("/src"))},
        {QStringLiteral("f01.txt")}, QStringLiteral("dir"), QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt});
    tracker.registerOperation(info);
    tracker.registerDestination(QFile::encodeName(writing), info->id, 100, false, QFile::encodeName(writing));
    controller->selectAllItems();
    const std::unique_ptr<QMimeData> data = controller->makeDragData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(tree.path(QStringLiteral("dir/f00.txt")))});
    tracker.unregisterDestination(QFile::encodeName(writing));
    tracker.completeOperation(info->id, 0, true, QDateTime::currentDateTimeUtc(), {}, {});
}

// A case may end right after its drop, with the copy still looking for its names in the
// destination: neither queued nor tracked yet. The wait at the case's end covers that step too,
// or the copy would start after the view and model went and run on into the process's exit.
TEST_F(IconViewDragDropTest, TheWaitAtACasesEndCoversACopyStillLookingForItsNames)
{
    const QString dragged = tree.file(QStringLiteral("src/x.txt"), "x");
    makeFolder(0, {}, {QStringLiteral("A")});
    const auto data = dragOf(dragged);
    const QPoint overA = centerOf(rowOf(QStringLiteral("A")));
    SharedPoolGate gate;
    ViewEvents::dragEnter(viewport(), overA, *data, kAllActions, Qt::ControlModifier);
    ASSERT_TRUE(ViewEvents::drop(viewport(), overA, *data, kAllActions, Qt::ControlModifier));
    // Opened once the wait below has begun: the names are looked for while it waits.
    gate.openAfter(200);
    EXPECT_TRUE(waitForFileOperationsToSettle());
    EXPECT_EQ(tree.read(QStringLiteral("dir/A/x.txt")), "x");
}

} // namespace
