#include "IconViewFixture.h"

#include "support/ui/Snapshot.h"
#include "tags/TagManager.h"
#include "views/IconGridItemDelegate.h"
#include "views/MarqueeOverlay.h"

#include <QDir>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

TEST(IconGridItemGeometryTest, IconBadgeRingAndNameAreaSitInTheCell)
{
    const QRectF cell(100, 200, 90, 90); // icon size 48
    EXPECT_EQ(IconGridItemDelegate::iconRect(cell, 48), QRectF(121, 208, 48, 48));
    EXPECT_EQ(IconGridItemDelegate::badgeRect(cell, 48), QRectF(157, 244, 16, 16));
    EXPECT_EQ(IconGridItemDelegate::ringRect(cell, 48), QRectF(133, 220, 24, 24));
    EXPECT_EQ(IconGridItemDelegate::nameArea(cell, 48), QRectF(102, 260, 86, 26));
}

TEST(IconGridItemGeometryTest, DotsOverlapByThreePoints)
{
    const QList<QRectF> dots = IconGridItemDelegate::dotRects(10, 50, 3);
    ASSERT_EQ(dots.size(), 3);
    EXPECT_EQ(dots[0], QRectF(10, 46, 8, 8));
    EXPECT_EQ(dots[1], QRectF(15, 46, 8, 8));
    EXPECT_EQ(dots[2], QRectF(20, 46, 8, 8));
}

TEST(IconGridItemGeometryTest, NamesWrapIntoTwoLinesAndElideTheSecondInTheMiddle)
{
    const QFont font = IconGridItemDelegate::nameFont(QFont());
    const QFontMetricsF metrics(font);
    const qreal width = 86;
    struct Case
    {
        QString name;
        int lines;
        bool elided;
        QString shown = {}; // the one line, when it is not the name itself
    };
    const Case cases[] = {
        {"a.txt", 1, false},
        {"line\nfeed.txt", 1, false, "line feed.txt"},
        {"cr\rname.txt", 1, false, "cr name.txt"},
        {"quarterly report draft.txt", 2, false},
        {"a very long file name that never fits into two short lines of a grid cell.pdf", 2, true},
        {"Averylongnamewithoutanyspacesthatmustbreakanywhereandstillendwith.pdf", 2, true},
    };
    for (const Case &c : cases) {
        const QStringList lines = IconGridItemDelegate::nameLines(c.name, font, width);
        ASSERT_EQ(lines.size(), c.lines) << c.name.toStdString();
        for (const QString &line : lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
            // Drawn as one line (a line break as a space), in the rectangle of the width it was
            // measured at.
            QString drawn = line;
            drawn.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            EXPECT_LE(metrics.horizontalAdvance(drawn), std::ceil(metrics.horizontalAdvance(line))) << line.toStdString();
        }
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(lines.first(), c.shown);
        }
        EXPECT_EQ(lines.last().contains(QChar(0x2026)), c.elided) << c.name.toStdString();
        if (c.elided) {
            // The middle goes: the end of the name stays readable.
            EXPECT_TRUE(lines.last().endsWith(".pdf")) << lines.last().toStdString();
        }
    }
    EXPECT_TRUE(IconGridItemDelegate::nameLines("x", font, 0).isEmpty());
}

// Rows with the looks that a real folder does not easily give: a drop-zone badge, a transfer and
// dimming.
class LooksModel : public IconItemModel
{
public:
    using IconItemModel::IconItemModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QString name = IconItemModel::data(index, Qt::DisplayRole).toString();
        if (role == BadgeSymbolRole && name.startsWith("staged"))
            return QStringLiteral("arrow.uturn.backward.circle.fill");
        if (role == BadgeColorRole && name.startsWith("staged"))
            return QColor(0, 122, 255);
        if (role == TransferFractionRole && name.startsWith("copying"))
            return 0.4;
        if (role == DimmedRole && name.startsWith("copying"))
            return true;
        return IconItemModel::data(index, role);
    }
};

TEST(IconGridLooksTest, GridAtThreeSizesWithTagsBadgeRingSelectionAndMarquee)
{
    TempTree tree;
    const QStringList names{"Documents",     "photo.png", "quarterly report draft.txt",
                            "staged note.txt", "copying movie.mp4",
                            "a very long file name that never fits into two short lines.pdf", "tagged.txt"};
    FileItemList items;
    for (const QString &name : names) {
        const QString path = name == "Documents" ? tree.folder("dir/" + name) : tree.file("dir/" + name, "x");
        items.append(FileItem::make(QUrl::fromLocalFile(path)));
    }
    TagManager::shared().setColorTags({TagColor::Red, TagColor::Blue}, QUrl::fromLocalFile(tree.path("dir/tagged.txt")));
    TagManager::shared().setTags({"Green", "Work"}, QUrl::fromLocalFile(tree.path("dir/Documents")));

    ThumbnailService thumbnails(std::make_shared<NoThumbnails>());
    for (const qreal size : {32.0, 48.0, 384.0}) {
        QWidget host;
        host.resize(size > 100 ? 1000 : 560, size > 100 ? 560 : 300);
        IconGridView grid(&host);
        grid.setGeometry(host.rect());
        FileItemCellSources sources;
        sources.thumbnails = &thumbnails;
        LooksModel model(sources);
        model.setItems(items, false);
        model.setIconSize(size);
        grid.setIconSize(size);
        grid.setModel(&model);
        grid.setMarqueeOverlayHost(&host);
        QObject::connect(&grid, &IconGridView::visibleRowsChanged, &model, &IconItemModel::setVisibleRows);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        model.setVisibleRows(0, int(items.size()) - 1);
        ASSERT_TRUE(waitUntil([&] {
            return !model.index(int(names.indexOf("tagged.txt"))).data(IconItemModel::TagColorsRole)
                           .value<TagColorList>().isEmpty();
        }));
        grid.selectRows({int(names.indexOf("photo.png")), int(names.indexOf("tagged.txt"))});
        // A drop target, and a selected item under a drag (only the drag look shows).
        grid.setDropTargetState(int(names.indexOf("Documents")), DropTargetState::highlighted);
        grid.setDropTargetState(int(names.indexOf("tagged.txt")), DropTargetState::blinkOn);
        // A marquee half-way, from the right margin towards the last items.
        const QPoint start(host.width() - 4, host.height() - 4);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, start);
        QMouseEvent drag(QEvent::MouseMove, start - QPoint(int(size) * 2, int(size)), QPointF(), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &drag);
        EXPECT_TRUE(grid.marqueeOverlay()->isVisible());
        EXPECT_EQ(grid.marqueeOverlay()->parentWidget(), &host);
        snapshotWidget(&host, QStringLiteral("icon-grid-%1").arg(int(size)));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, start);
        EXPECT_FALSE(grid.marqueeOverlay()->isVisible());
    }
}

// Pictures of the size asked, at once.
class SolidThumbnails : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &job, const std::atomic<bool> &) override
    {
        QImage image(job.maxPixels, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
};

// A reload and an icon-size change that leave the same rows on screen still show their
// pictures: the view has nothing new to say, and the model keeps asking for the rows it shows.
TEST(IconGridThumbnailsTest, AReloadOrANewIconSizeKeepsThePicturesOfTheRowsShown)
{
    TempTree tree;
    FileItemList items;
    for (const QString &name : {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")})
        items.append(FileItem::make(QUrl::fromLocalFile(tree.file("dir/" + name, "x"))));
    ThumbnailService thumbnails(std::make_shared<SolidThumbnails>());
    QWidget host;
    host.resize(900, 600);
    IconGridView grid(&host);
    grid.setGeometry(host.rect());
    FileItemCellSources sources;
    sources.thumbnails = &thumbnails;
    IconItemModel model(sources);
    QObject::connect(&grid, &IconGridView::visibleRowsChanged, &model, &IconItemModel::setVisibleRows);
    model.setIconSize(64);
    grid.setIconSize(64);
    grid.setModel(&model);
    model.setItems(items, false);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto allShown = [&] {
        for (int row = 0; row < items.size(); ++row)
            if (model.index(row).data(IconItemModel::ThumbnailRole).value<QImage>().isNull())
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil(allShown)) << "the first listing";

    model.setItems(items, false); // a reload of the same folder
    EXPECT_TRUE(waitUntil(allShown)) << "after a reload";
    grid.setIconSize(96); // as the view controller does: the grid, then the model
    model.setIconSize(96);
    EXPECT_TRUE(waitUntil(allShown)) << "after the icon size changed";
}

// What the grid itself paints in a rectangle of its viewport, without the editor over it.
QImage paintedUnderTheEditor(IconGridView &grid, const QRect &rect)
{
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32);
    grid.viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image.copy(rect);
}

// Whether any pixel of the image differs from its first one.
bool hasMarks(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// The rename editor is one line high: a two-line name painted under it would show its second
// line below the editor. The item being renamed shows the editor alone, and its name again after.
TEST(IconGridRenameTest, TheNameOfTheItemBeingRenamedIsNotPaintedUnderTheEditor)
{
    TempTree tree;
    const QString name = QStringLiteral("quarterly report draft.txt");
    const FileItemList items{FileItem::make(QUrl::fromLocalFile(tree.file("dir/" + name, "x")))};
    ThumbnailService thumbnails(std::make_shared<NoThumbnails>());
    QWidget host;
    host.resize(400, 300);
    IconGridView grid(&host);
    grid.setGeometry(host.rect());
    FileItemCellSources sources;
    sources.thumbnails = &thumbnails;
    IconItemModel model(sources);
    model.setItems(items, false);
    model.setIconSize(64);
    grid.setIconSize(64);
    grid.setModel(&model);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_EQ(IconGridItemDelegate::nameLines(name, IconGridItemDelegate::nameFont(grid.font()),
                                              IconGridItemDelegate::nameArea(grid.visualRect(model.index(0)), 64).width())
                  .size(),
              2);
    const QRectF area = IconGridItemDelegate::nameArea(grid.visualRect(model.index(0)), 64);
    // The middle of the name row, clear of the cell's rounded corners.
    const QRect middle = area.adjusted(8, 1, -8, -1).toAlignedRect();
    ASSERT_TRUE(hasMarks(paintedUnderTheEditor(grid, middle))) << "the name is painted before the rename";

    ASSERT_TRUE(grid.beginEditing(0, 0, 9));
    QWidget *editor = grid.editorWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(hasMarks(paintedUnderTheEditor(grid, middle)));
    // What a person sees below the editor's line: the cell, with no part of a second line.
    const QRect belowEditor(middle.left(), editor->geometry().bottom() + 1, middle.width(),
                            middle.bottom() - editor->geometry().bottom());
    ASSERT_GT(belowEditor.height(), 0);
    EXPECT_FALSE(hasMarks(grid.viewport()->grab().toImage().copy(belowEditor)));

    grid.endEditing(false);
    EXPECT_TRUE(hasMarks(paintedUnderTheEditor(grid, middle))) << "the name comes back";
}

} // namespace
