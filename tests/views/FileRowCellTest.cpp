#include "ListViewFixture.h"

#include "browser/FileItemThumbnails.h"
#include "browser/InlineRenameRange.h"
#include "browser/ThumbnailGenerator.h"
#include "dropzone/DropZoneManager.h"
#include "platform/ByteCountText.h"
#include "platform/L10n.h"
#include "tags/TagManager.h"
#include "views/FileItemCellDelegate.h"
#include "views/FileItemCellServices.h"
#include "views/TagDotLayout.h"

#include <QImage>
#include <QLocale>
#include <QScrollBar>
#include <QStringListModel>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

TEST(TagDotLayoutTest, DotsOverlapLeftmostOnTopAndTheMarkFollows)
{
    using C = TagColor;
    struct Case
    {
        const char *what;
        TagColorList colors;
        bool further;
        QList<std::pair<TagColor, qreal>> dots; // colour and x, left to right
        QList<int> z;
        qreal width;
        bool mark;
        qreal markX;
    };
    const QList<Case> cases = {
        {"nothing", {}, false, {}, {}, 0, false, 0},
        {"red, none, blue", {C::Red, C::None, C::Blue}, false, {{C::Blue, 0}, {C::Red, 6}}, {2, 1}, 16, false, 0},
        {"red, none, blue and more", {C::Red, C::None, C::Blue}, true, {{C::Blue, 0}, {C::Red, 6}}, {2, 1}, 28, true, 19},
        {"further tags only", {}, true, {}, {}, 9, true, 0},
        {"one colour", {C::Green}, false, {{C::Green, 0}}, {1}, 10, false, 0},
        {"five colours", {C::Gray, C::Green, C::Purple, C::Blue, C::Yellow}, false,
         {{C::Yellow, 0}, {C::Blue, 6}, {C::Purple, 12}, {C::Green, 18}, {C::Gray, 24}}, {5, 4, 3, 2, 1}, 34, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TagDotLayout layout = TagDotLayout::make(c.colors, c.further);
        ASSERT_EQ(layout.dots.size(), c.dots.size());
        for (qsizetype i = 0; i < layout.dots.size(); ++i) {
            EXPECT_EQ(layout.dots[i].color, c.dots[i].first);
            EXPECT_EQ(layout.dots[i].frame, QRectF(c.dots[i].second, 0, 10, 10));
            EXPECT_EQ(layout.dots[i].zPosition, c.z[i]);
        }
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.showsMark, c.mark);
        if (c.mark) {
            EXPECT_EQ(layout.markFrame, QRectF(c.markX, -3.5, 9, 9));
        }
    }
}

TEST(InlineRenameRangeTest, TheExtensionStaysOutOfTheFirstSelection)
{
    struct Case
    {
        const char *name;
        bool folder;
        InlineRenameRange range;
    };
    for (const Case &c : {Case{"report.final.pdf", false, {0, 12}}, Case{"a.b", true, {0, 3}}, Case{".bashrc", false, {0, 0}},
                          Case{"README", false, {0, 6}}, Case{"archive.tar.gz", false, {0, 11}}, Case{"trailing.", false, {0, 8}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InlineRenameRange::forName(QString::fromLatin1(c.name), c.folder), c.range);
    }
}

TEST(ByteCountTextTest, DecimalUnitsAsFileBrowsersShowThem)
{
    QLocale::setDefault(QLocale::c());
    struct Case
    {
        qint64 bytes;
        QString text;
    };
    const QList<Case> cases = {
        {0, L10n::text(QStringLiteral("size.zero"))},
        {1, L10n::format(QStringLiteral("size.byte"), {QStringLiteral("1")})},
        {999, L10n::format(QStringLiteral("size.bytes"), {QStringLiteral("999")})},
        {1000, QStringLiteral("1 KB")},
        {1499, QStringLiteral("1 KB")},
        {1500, QStringLiteral("2 KB")},
        {999'499, QStringLiteral("999 KB")},
        {999'999, QStringLiteral("1 MB")},
        {1'250'000, QStringLiteral("1.3 MB")},
        {12'000'000, QStringLiteral("12 MB")},
        {1'234'567'890, QStringLiteral("1.23 GB")},
        {5'000'000'000'000, QStringLiteral("5 TB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ByteCountText::file(c.bytes), c.text);
    }
    QLocale::setDefault(QLocale::system());
}

TEST(FileItemCellDelegateTest, DimmingOfCutHiddenUnfinishedAndTransferringRows)
{
    struct Case
    {
        const char *what;
        bool cut, hidden, inProgress, ring;
        qreal cell, content;
    };
    for (const Case &c : {Case{"plain", false, false, false, false, 1.0, 1.0}, Case{"cut", true, false, false, false, 0.4, 1.0},
                          Case{"hidden", false, true, false, false, 0.4, 1.0},
                          Case{"being written", false, false, true, false, 0.4, 1.0},
                          Case{"cut and transferring", true, false, true, true, 1.0, 0.4},
                          Case{"transferring", false, false, false, true, 1.0, 0.4}}) {
        SCOPED_TRACE(c.what);
        const auto [cell, content] = FileRowPainter::opacities(c.cut, c.hidden, c.inProgress, c.ring);
        EXPECT_DOUBLE_EQ(cell, c.cell);
        EXPECT_DOUBLE_EQ(content, c.content);
    }
    // Geometry: badge at the icon's lower right, ring centred on the icon, name between icon and dots.
    const QRectF cell(0, 0, 250, 22);
    EXPECT_EQ(FileItemCellDelegate::kRowLayout.iconRect(cell), QRectF(4, 2, 18, 18));
    EXPECT_EQ(FileItemCellDelegate::kRowLayout.badgeRect(cell), QRectF(13, 11, 12, 12));
    EXPECT_EQ(FileItemCellDelegate::kRowLayout.ringRect(cell).center(), FileItemCellDelegate::kRowLayout.iconRect(cell).center());
    EXPECT_EQ(FileItemCellDelegate::kRowLayout.nameRect(cell, 16), QRectF(28, 0, 250 - 4 - 16 - 4 - 28, 22));
}

class FileItemCellServicesTest : public testing::Test
{
protected:
    TempTree tree;
};

TEST_F(FileItemCellServicesTest, DropZoneBadgesOnlyOnItemsOfTheDropZoneFolderItselfAndOnlyWithAnOrigin)
{
    DropZoneManager dropZone(tree.folder(QStringLiteral("DropZone")));
    const QString origin = tree.folder(QStringLiteral("origin"));
    for (const char *name : {"returns", "orphan", "copied"})
        tree.file(QStringLiteral("DropZone/%1").arg(QLatin1String(name)));
    tree.file(QStringLiteral("DropZone2/returns"));
    // A staged folder holding a file and a folder under the names of staged items.
    tree.file(QStringLiteral("DropZone/folder/returns"));
    tree.file(QStringLiteral("DropZone/folder/orphan/inside"));
    dropZone.modifyMetadata([&](DropZoneManager::Metadata &metadata) {
        metadata.files.insert(QStringLiteral("returns"), {origin + QStringLiteral("/returns"), {}, {}});
        metadata.files.insert(QStringLiteral("orphan"), {QStringLiteral("/gone/orphan"), {}, {}});
        metadata.files.insert(QStringLiteral("copied"), {std::nullopt, {}, {}});
        metadata.files.insert(QStringLiteral("folder"), {origin + QStringLiteral("/folder"), {}, {}});
    });
    dropZone.setCachedOrphanedFiles({QStringLiteral("orphan")});
    FileItemCellSources sources;
    sources.dropZone = &dropZone;
    FileItemCellServices services(sources);
    using Badge = FileItemCellServices::DropZoneBadge;
    struct Case
    {
        const char *relative;
        Badge badge;
    };
    for (const Case &c : {Case{"DropZone/returns", Badge::returnable}, Case{"DropZone/orphan", Badge::orphaned},
                          Case{"DropZone/copied", Badge::none}, Case{"DropZone2/returns", Badge::none},
                          Case{"DropZone/folder", Badge::returnable}, Case{"DropZone/folder/returns", Badge::none},
                          Case{"DropZone/folder/orphan", Badge::none}}) {
        SCOPED_TRACE(c.relative);
        const FileItemPtr item = FileItem::make(QUrl::fromLocalFile(tree.path(QString::fromLatin1(c.relative))));
        EXPECT_EQ(services.dropZoneBadge(*item), c.badge);
    }
}

TEST_F(FileItemCellServicesTest, TagsAreReadOnAWorkerAndTheRowIsToldWhenTheyChange)
{
    const QString path = tree.file(QStringLiteral("tagged.txt"));
    const QUrl url = QUrl::fromLocalFile(path);
    if (!TagManager::shared().setColorTags({TagColor::Red, TagColor::Blue}, url))
        GTEST_SKIP() << "no user extended attributes here";
    TagManager::shared().setTags({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Project")}, url);
    FakeTime time;
    FileItemCellSources sources;
    sources.clock = &time;
    FileItemCellServices services(sources);
    QSignalSpy repaint(&services, &FileItemCellServices::rowNeedsRepaint);
    const FileItemPtr item = FileItem::make(url);
    // Painting asks; the answer is not read while painting.
    EXPECT_FALSE(services.tagAnswer(item, {}).has_value());
    ASSERT_TRUE(waitUntil([&] { return item->decorations().cachedTagAnswer().has_value(); }));
    const auto answer = *item->decorations().cachedTagAnswer();
    EXPECT_EQ(answer.colors, (TagColorList{TagColor::Red, TagColor::Blue}));
    EXPECT_TRUE(answer.hasAdditionalTagNames);
    // Trusted for one second: no second read.
    EXPECT_TRUE(services.tagAnswer(item, {}).has_value());
    EXPECT_EQ(services.decorationLoader().pendingCount(), 0);
    time.advance(1000);
    services.tagAnswer(item, {});
    EXPECT_EQ(services.decorationLoader().pendingCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return services.decorationLoader().pendingCount() == 0; }));
}

// Every worker of the global pool held until release() (or the end of the scope): work handed
// to the pool meanwhile waits in its queue.
class HeldPool
{
public:
    HeldPool()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([this] {
                std::unique_lock lock(m_mutex);
                m_released.wait(lock, [this] { return m_open; });
            });
    }
    ~HeldPool()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_open = false;
};

// A list model that tells which of its rows are held as persistent indexes.
class RowsModel final : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    using QStringListModel::persistentIndexList;
};

// The rows a tag read answers are model indexes that only the main thread may copy or drop: the
// worker that reads the tags holds none of them (a worker dropping the last copy changes the
// model's table of persistent indexes while the window paints, which could crash the program).
TEST_F(FileItemCellServicesTest, ATagReadUnderWayHoldsNoRowOfTheModelOnItsWorker)
{
    const QUrl url = QUrl::fromLocalFile(tree.file(QStringLiteral("tagged.txt")));
    RowsModel model(QStringList{QStringLiteral("tagged.txt")});
    const FileItemPtr item = FileItem::make(url);
    HeldPool held;
    {
        FakeTime time;
        FileItemCellSources sources;
        sources.clock = &time;
        FileItemCellServices services(sources);
        services.tagAnswer(item, model.index(0));
        drainEvents(); // the read is handed to the (held) workers
        EXPECT_EQ(model.persistentIndexList().size(), 1) << "the loader keeps the row";
    }
    EXPECT_TRUE(model.persistentIndexList().isEmpty()) << "the queued read still holds the row";
    held.release();
}

// A reload replaces a row's item while the old item's tags are still being read: the new item
// is read for itself, not left waiting for an answer that goes to the old one (its dots would
// stay away until the folder was opened again).
TEST_F(FileItemCellServicesTest, ANewItemForAPathBeingReadGetsItsOwnAnswer)
{
    const QUrl url = QUrl::fromLocalFile(tree.file(QStringLiteral("tagged.txt")));
    if (!TagManager::shared().setColorTags({TagColor::Green}, url))
        GTEST_SKIP() << "no user extended attributes here";
    FakeTime time;
    FileItemCellSources sources;
    sources.clock = &time;
    FileItemCellServices services(sources);

    // Every worker held, so the first read stays under way while the second item asks: the
    // reads queue behind the held tasks.
    HeldPool held;

    const FileItemPtr before = FileItem::make(url);
    services.tagAnswer(before, {});
    drainEvents(); // its read is handed to the (held) workers
    const FileItemPtr after = FileItem::make(url);
    services.tagAnswer(after, {});
    drainEvents();
    held.release();
    ASSERT_TRUE(waitUntil([&] { return services.decorationLoader().pendingCount() == 0; }));
    for (const FileItemPtr &item : {before, after}) {
        ASSERT_TRUE(item->decorations().cachedTagAnswer().has_value()) << (item == before ? "before" : "after");
        EXPECT_EQ(item->decorations().cachedTagAnswer()->colors, TagColorList{TagColor::Green});
    }
}

// A view rebuilds its rows (a reset of its model, as a column's table pass does while a saved
// workspace opens) while a row's tags are read: the row that asked is gone, and painting asks
// again from the new row for the item being read. The answer repaints the new row; the dots
// stayed away until something else repainted the view.
TEST_F(FileItemCellServicesTest, TagsReadWhileTheModelIsResetRepaintTheRowThatAskedLast)
{
    const QUrl url = QUrl::fromLocalFile(tree.file(QStringLiteral("tagged.txt")));
    if (!TagManager::shared().setColorTags({TagColor::Green}, url))
        GTEST_SKIP() << "no user extended attributes here";
    RowsModel model(QStringList{QStringLiteral("tagged.txt")});
    const FileItemPtr item = FileItem::make(url);
    FakeTime time;
    FileItemCellSources sources;
    sources.clock = &time;
    FileItemCellServices services(sources);
    QList<QPersistentModelIndex> repainted;
    QObject::connect(&services, &FileItemCellServices::rowNeedsRepaint,
                     [&](const QPersistentModelIndex &row) { repainted << row; });
    {
        HeldPool held;
        EXPECT_FALSE(services.tagAnswer(item, model.index(0)).has_value());
        drainEvents(); // the read is handed to the (held) workers
        model.setStringList(QStringList{QStringLiteral("tagged.txt")}); // the model is reset
        EXPECT_FALSE(services.tagAnswer(item, model.index(0)).has_value()) << "painted again, still no answer";
        drainEvents();
        held.release();
        ASSERT_TRUE(waitUntil([&] { return services.decorationLoader().pendingCount() == 0; }));
    }
    drainEvents();
    ASSERT_TRUE(item->decorations().cachedTagAnswer().has_value());
    EXPECT_EQ(item->decorations().cachedTagAnswer()->colors, TagColorList{TagColor::Green});
    ASSERT_EQ(repainted.size(), 1) << "the answer repaints the row";
    EXPECT_TRUE(repainted.first().isValid());
    EXPECT_EQ(repainted.first().row(), 0);
    EXPECT_EQ(repainted.first().model(), &model);
}

// A generator that can make no picture and counts how often it was asked.
class FailingGenerator final : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &, const std::atomic<bool> &) override
    {
        ++calls;
        return {};
    }
    std::atomic<int> calls{0};
};

TEST_F(FileItemCellServicesTest, APictureThatCannotBeMadeIsNotAskedForAgainUntilTheFileChanges)
{
    const QString path = tree.file(QStringLiteral("broken.png"), "not a picture", QDateTime::currentDateTimeUtc().addSecs(-60));
    auto generator = std::make_shared<FailingGenerator>();
    ThumbnailService service(generator);
    FileItemCellSources sources;
    sources.thumbnails = &service;
    FileItemCellServices services(sources);
    const FileItemPtr item = FileItem::make(QUrl::fromLocalFile(path));
    ASSERT_TRUE(FileItemThumbnails::canGenerateThumbnail(*item));
    for (int repaint = 0; repaint < 3; ++repaint) {
        EXPECT_FALSE(services.thumbnail(item, {}, {}, 16).has_value());
        service.waitForWorkers();
        drainEvents();
    }
    EXPECT_EQ(generator->calls.load(), 1);
    // Written again: another try.
    tree.file(QStringLiteral("broken.png"), "still not a picture", QDateTime::currentDateTimeUtc());
    const FileItemPtr changed = FileItem::make(QUrl::fromLocalFile(path));
    services.thumbnail(changed, {}, {}, 16);
    service.waitForWorkers();
    drainEvents();
    EXPECT_EQ(generator->calls.load(), 2);
}

// A generator that holds every job until the test lets it go.
class HeldGenerator final : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &, const std::atomic<bool> &) override
    {
        std::unique_lock lock(mutex);
        ++started;
        released.wait(lock, [this] { return open; });
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
    }
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    int started = 0;
};

class ThumbnailRowsTest : public ListViewFixture
{
};

TEST_F(ThumbnailRowsTest, RowsThatScrollAwayWithdrawTheirRequests)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(picture.save(tree.path(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0')))));
    auto generator = std::make_shared<HeldGenerator>();
    ThumbnailService service(generator, ThumbnailService::kDefaultCacheBytes, 1);
    model = std::make_unique<BrowserViewModel>(QUrl::fromLocalFile(tree.root()));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    ListViewEnvironment environment;
    environment.scheduler = &time;
    environment.cellServices.thumbnails = &service;
    view = std::make_unique<ListViewController>(nullptr, environment);
    tester = std::make_unique<QAbstractItemModelTester>(view->itemModel(),
                                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->setViewModel(model.get());
    view->resize(600, 300);
    view->show();
    view->reloadItems();
    view->grab(); // paints the rows on screen
    const int shown = view->cellServices().thumbnailRequestCount();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 40);

    outline().verticalScrollBar()->setValue(outline().verticalScrollBar()->maximum());
    view->grab();
    drainEvents();
    // Only the rows now on screen wait; the first rows' requests are gone.
    EXPECT_LE(view->cellServices().thumbnailRequestCount(), shown + 1);
    auto keyOf = [&](int row) {
        const FileItemPtr item = items().itemAt(items().index(row, 0));
        return FileItemThumbnails::thumbnailKey(QFile::decodeName(item->path()), 16, {});
    };
    generator->release();
    ASSERT_TRUE(waitUntil([&] {
        service.waitForWorkers();
        return view->cellServices().thumbnailRequestCount() == 0;
    }));
    // The second row's job never started (the first held the only worker) and was dropped; the
    // last row's picture was made.
    EXPECT_FALSE(service.lastPicture(keyOf(1)).has_value());
    EXPECT_TRUE(service.lastPicture(keyOf(items().rowCount() - 1)).has_value());
    view.reset();
}

} // namespace
