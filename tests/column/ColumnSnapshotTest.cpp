// A chain of four columns on a real folder with tags, a transfer ring and a cut row. Written
// as a PNG for a person to look at when VELLUMARCH_SNAPSHOT_DIR is set.
#include "ColumnViewFixture.h"

#include "column/ColumnCellView.h"
#include "fileops/FileOperationManager.h"
#include "fileops/MemoryClipboard.h"
#include "platform/Progress.h"
#include "tags/TagManager.h"

#include "support/ui/Snapshot.h"

#include <QImage>
#include <QUuid>

namespace {

class ColumnSnapshotTest : public ColumnViewFixture
{
};

TEST_F(ColumnSnapshotTest, AFourColumnChainWithTagsARingAndACutRow)
{
    tree.file(QStringLiteral("Projects/Vellum/Docs/guide.md"), "guide");
    tree.file(QStringLiteral("Projects/Vellum/Docs/a very long name for a document that does not fit.txt"), "x");
    const QString budget = tree.file(QStringLiteral("Projects/Vellum/Docs/budget.ods"), "b");
    const QString incoming = tree.file(QStringLiteral("Projects/Vellum/Docs/incoming.iso"), QByteArray(40, 'i'));
    tree.file(QStringLiteral("Projects/Vellum/notes.txt"), "n");
    const QString old = tree.file(QStringLiteral("Projects/Vellum/old.log"), "log");
    tree.folder(QStringLiteral("Projects/Other"));
    tree.folder(QStringLiteral("Music"));
    tree.file(QStringLiteral("readme.txt"), "r");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(tree.path(QStringLiteral("Projects/Vellum/Docs/beach.png"))));
    const bool tagged =
        TagManager::shared().setTags({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Project")}, QUrl::fromLocalFile(budget))
        && TagManager::shared().setTags({QStringLiteral("Green")}, urlOf(QStringLiteral("Projects/Vellum")));

    FileOperationManager &operations = FileOperationManager::shared();
    operations.setClipboard(std::make_shared<MemoryClipboard>());
    operations.cutToClipboard({QUrl::fromLocalFile(old)});

    FileOperationProgressTracker &shared = FileOperationProgressTracker::shared();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(100), {QUrl::fromLocalFile(QStringLiteral("/src"))},
        {QStringLiteral("incoming.iso")}, QStringLiteral("snapshot"), QDateTime::currentDateTimeUtc(), std::nullopt,
        std::nullopt});
    shared.registerOperation(info);
    shared.registerDestination(QFile::encodeName(incoming), info->id, 100, false, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return shared.destinationFraction(QFile::encodeName(incoming)).value_or(0) > 0.3; }));

    useSharedTracker = true;
    open();
    view->resize(1000, 360);
    view->handleCutStateChanged();
    choose(0, QStringLiteral("Projects"));
    choose(1, QStringLiteral("Projects/Vellum"));
    choose(2, QStringLiteral("Projects/Vellum/Docs"));
    choose(3, QStringLiteral("Projects/Vellum/Docs/budget.ods"));
    ASSERT_EQ(columnCount(), 4);

    const FileItemPtr cut = column(2)->itemModel()->itemAt(rowOf(2, QStringLiteral("Projects/Vellum/old.log")));
    EXPECT_TRUE(view->cellServices().isCut(*cut));
    const FileItemPtr ring = column(3)->itemModel()->itemAt(rowOf(3, QStringLiteral("Projects/Vellum/Docs/incoming.iso")));
    EXPECT_TRUE(view->cellServices().transferFraction(*ring).has_value());

    // Paint once so tags and the thumbnail are asked for, then wait for them.
    view->grab();
    if (tagged) {
        ASSERT_TRUE(waitUntil([&] {
            view->grab();
            const auto answer = column(3)->itemModel()->itemAt(rowOf(3, QStringLiteral("Projects/Vellum/Docs/budget.ods")))
                                    ->decorations().cachedTagAnswer();
            return answer && !answer->colors.isEmpty();
        }));
    }
    ASSERT_TRUE(waitUntil([&] {
        view->grab();
        return view->cellServices().thumbnailRequestCount() == 0;
    }));
    drainEvents();
    snapshotWidget(view.get(), QStringLiteral("column-view"));

    shared.unregisterDestination(QFile::encodeName(incoming));
    shared.completeOperation(info->id, 1, false, QDateTime::currentDateTimeUtc(), {}, {});
}

TEST(ColumnCellViewTest, RowGeometryAndDimming)
{
    const QRectF row(0, 0, 219, 23);
    // The name ends at least 20 points before the trailing edge, also without tags.
    EXPECT_LE(ColumnCellView::kRowLayout.nameRect(row, 0).right(), row.right() - 20);
    EXPECT_EQ(ColumnCellView::kRowLayout.iconRect(row).left(), 6);
    EXPECT_EQ(ColumnCellView::kRowLayout.ringRect(row).center(), ColumnCellView::kRowLayout.iconRect(row).center());
    // Only non-colour tags: the mark at x 0; three dots and the mark: at x 25.
    EXPECT_EQ(ColumnCellView::kRowLayout.markFrame(0, 0).x(), 0);
    EXPECT_EQ(ColumnCellView::kRowLayout.markFrame(3, 22).x(), 25);

    struct Case
    {
        bool cut, hidden, inProgress, ring;
        qreal rowOpacity, contentOpacity;
    };
    const Case cases[] = {
        {false, false, false, false, 1.0, 1.0}, {true, false, false, false, 0.4, 1.0},
        {false, true, false, false, 0.4, 1.0},  {false, false, true, false, 0.4, 1.0},
        {true, true, true, true, 1.0, 0.4},
    };
    for (const Case &c : cases) {
        const auto [rowOpacity, contentOpacity] = FileRowPainter::opacities(c.cut, c.hidden, c.inProgress, c.ring);
        EXPECT_EQ(rowOpacity, c.rowOpacity);
        EXPECT_EQ(contentOpacity, c.contentOpacity);
    }
}

} // namespace
