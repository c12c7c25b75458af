#include "browser/ThumbnailService.h"
#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "tags/TagManager.h"
#include "views/IconItemModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <mutex>
#include <semaphore>

namespace {

// Makes a picture only when the test lets it, and records what it was asked for.
class GatedThumbnails : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &job, const std::atomic<bool> &) override
    {
        {
            std::lock_guard lock(mutex);
            asked.append(QString::fromUtf8(job.path).section('/', -1));
        }
        gate.acquire();
        QImage image(job.maxPixels, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }
    QStringList askedNames()
    {
        std::lock_guard lock(mutex);
        return asked;
    }

    std::counting_semaphore<1000> gate{0};
    std::mutex mutex;
    QStringList asked;
};

class IconItemModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 40; ++i) {
            const QString path = tree.file(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x");
            items.append(FileItem::make(QUrl::fromLocalFile(path)));
        }
        items.append(FileItem::make(QUrl::fromLocalFile(tree.folder("zfolder"))));
    }
    void TearDown() override
    {
        generator->gate.release(1000);
        service.waitForWorkers();
    }

    FileItemCellSources sources()
    {
        FileItemCellSources result;
        result.thumbnails = &service;
        result.clock = &time;
        return result;
    }

    TempTree tree;
    FileItemList items;
    FakeTime time;
    std::shared_ptr<GatedThumbnails> generator = std::make_shared<GatedThumbnails>();
    ThumbnailService service{generator, ThumbnailService::kDefaultCacheBytes, 1};
};

TEST_F(IconItemModelTest, ThumbnailsAreAskedForRowsOnScreenAndWithdrawnWhenTheyLeave)
{
    IconItemModel model(sources());
    model.setItems(items, false);
    model.setVisibleRows(0, 4);
    EXPECT_EQ(model.pendingThumbnailCount(), 5);
    ASSERT_TRUE(waitUntil([&] { return generator->askedNames().size() == 1; })); // one worker
    // Scrolled on: the waits of rows 0-4 are withdrawn, rows 30-34 wait instead.
    model.setVisibleRows(30, 34);
    EXPECT_EQ(model.pendingThumbnailCount(), 5);
    generator->gate.release(1000);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(waitUntil([&] { return model.pendingThumbnailCount() == 0; }));
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(model.index(row).data(IconItemModel::ThumbnailRole).value<QImage>().isNull()) << row;
    for (int row = 30; row < 35; ++row)
        EXPECT_FALSE(model.index(row).data(IconItemModel::ThumbnailRole).value<QImage>().isNull()) << row;
    // Rows 0-4 never started but the first; the others were dropped before they ran.
    EXPECT_FALSE(generator->askedNames().contains("f02.txt"));
}

TEST_F(IconItemModelTest, APictureOfAnotherSizeIsDropped)
{
    generator->gate.release(1000);
    IconItemModel model(sources());
    model.setItems(items, false);
    model.setIconSize(48);
    model.setVisibleRows(0, 0);
    model.setIconSize(128); // asks again at 128; the 48 answer must not land
    ASSERT_TRUE(waitUntil([&] { return model.pendingThumbnailCount() == 0; }));
    const QImage image = model.index(0).data(IconItemModel::ThumbnailRole).value<QImage>();
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 128);
}

// Files that leave above the rows on screen, and one that comes among them, move those rows:
// the pictures on their way land on their own files at the new rows, without a reset, and the
// files that moved onto the screen are asked for too.
TEST_F(IconItemModelTest, PicturesOnTheirWayFollowTheirFilesWhenRowsLeaveOrCome)
{
    IconItemModel model(sources());
    model.setItems(items, false);
    model.setVisibleRows(10, 14);
    ASSERT_EQ(model.pendingThumbnailCount(), 5);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    FileItemList next = items.mid(5); // f00-f04 leave
    next.insert(8, FileItem::make(QUrl::fromLocalFile(tree.file("f12a.txt", "x")))); // after f12
    ASSERT_TRUE(model.updateItems(next));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.items(), next);
    // f10-f14 still wait, now at rows 5-10; rows 11-14 (f15-f18) are asked.
    EXPECT_EQ(model.pendingThumbnailCount(), 9);

    generator->gate.release(1000);
    ASSERT_TRUE(waitUntil([&] { return model.pendingThumbnailCount() == 0; }));
    for (int row = 0; row < next.size(); ++row) {
        const bool pictured = !model.index(row).data(IconItemModel::ThumbnailRole).value<QImage>().isNull();
        const QString name = next[row]->name();
        EXPECT_EQ(pictured, name >= "f10.txt" && name <= "f18.txt" && name != "f12a.txt") << name.toStdString();
    }
}

TEST_F(IconItemModelTest, TagsArriveFromAWorkerAndTintFoldersOnly)
{
    TagManager &tags = TagManager::shared();
    ASSERT_TRUE(tags.setColorTags({TagColor::Green}, items[0]->url()));
    ASSERT_TRUE(tags.setColorTags({TagColor::Green}, items[40]->url()));
    IconItemModel model(sources());
    model.setItems(items, false);
    // Painting reads nothing itself: before the worker's answer there are no dots.
    EXPECT_TRUE(model.index(0).data(IconItemModel::TagColorsRole).value<TagColorList>().isEmpty());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(waitUntil([&] {
        return model.index(0).data(IconItemModel::TagColorsRole).value<TagColorList>() == TagColorList{TagColor::Green};
    }));
    EXPECT_GE(changed.count(), 1);
    model.index(40).data(IconItemModel::TagColorsRole);
    ASSERT_TRUE(waitUntil([&] {
        return !model.index(40).data(IconItemModel::TagColorsRole).value<TagColorList>().isEmpty();
    }));
    const QIcon folderIcon = model.index(40).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_NE(folderIcon.cacheKey(), items[40]->largeIcon().cacheKey());
    EXPECT_EQ(model.index(0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), items[0]->largeIcon().cacheKey());
}

TEST_F(IconItemModelTest, RowsBeyondTheListAnswerNothing)
{
    IconItemModel model(sources());
    model.setItems(items, false);
    EXPECT_EQ(model.itemAt(41), nullptr);
    EXPECT_EQ(model.itemAt(-1), nullptr);
    EXPECT_FALSE(model.data(model.index(41), Qt::DisplayRole).isValid());
    model.setItems({}, false);
    EXPECT_EQ(model.itemAt(0), nullptr);
}

} // namespace
