#include "browser/SystemThumbnailGenerator.h"
#include "browser/ThumbnailService.h"
#include "browser/ThumbnailSlot.h"
#include "support/EventLoop.h"
#include "support/NamedPipe.h"
#include "support/TempTree.h"

#include <QFile>
#include <QMimeDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QtConcurrent>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Makes solid pictures of the requested size, one job at a time, each held until the test lets
// it go; counts the jobs it was given.
class FakeGenerator final : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &job, const std::atomic<bool> &) override
    {
        std::unique_lock lock(mutex);
        started.append(QFile::decodeName(job.path));
        released.wait(lock, [this] { return open > 0; });
        --open;
        if (job.path.contains("broken"))
            return {};
        QImage image(job.maxPixels, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }

    void release(int count = 1)
    {
        {
            std::lock_guard lock(mutex);
            open += count;
        }
        released.notify_all();
    }

    QStringList startedJobs()
    {
        std::lock_guard lock(mutex);
        return started;
    }

    std::mutex mutex;
    std::condition_variable released;
    int open = 0;
    QStringList started;
};

ThumbnailJob job(const QString &path, int side = 16)
{
    return ThumbnailJob{QFile::encodeName(path), QStringLiteral("image/png"), QSize(side, side)};
}

class ThumbnailServiceTest : public testing::Test
{
protected:
    ~ThumbnailServiceTest() override
    {
        generator->release(100);
        service.waitForWorkers();
    }

    std::shared_ptr<FakeGenerator> generator = std::make_shared<FakeGenerator>();
    // One worker, so a second job waits in the queue where it can be dropped.
    ThumbnailService service{generator, 64 * 64 * 4 * 2, 1};
};

TEST_F(ThumbnailServiceTest, RequestsForOneKeyShareOneGeneration)
{
    std::vector<int> order;
    QImage first, second;
    service.request("a|16|", job("/a"), [&](const QImage &image) { order.push_back(1); first = image; });
    service.request("a|16|", job("/a"), [&](const QImage &image) { order.push_back(2); second = image; });
    EXPECT_TRUE(service.isInFlight("a|16|", {}));
    generator->release();
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(generator->startedJobs(), QStringList{"/a"});
    EXPECT_EQ(first.size(), QSize(16, 16));
    EXPECT_EQ(first, second);
    EXPECT_FALSE(service.isInFlight("a|16|", {}));

    // Cached now: answered before request returns, without a new job.
    bool answered = false;
    EXPECT_EQ(service.request("a|16|", job("/a"), [&](const QImage &image) { answered = !image.isNull(); }), 0u);
    EXPECT_TRUE(answered);
    EXPECT_EQ(generator->startedJobs().size(), 1);
}

// A file rewritten since its picture was made: the kept picture answers only its own content,
// the new content is made in a job of its own, and its picture then takes the old one's place.
TEST_F(ThumbnailServiceTest, APictureAnswersOnlyTheContentItWasMadeOf)
{
    ThumbnailJob before = job("/a"), after = job("/a");
    before.stamp = {100, 1000};
    after.stamp = {120, 2000};
    int answered = 0;
    service.request("a|16|", before, [&](const QImage &) { ++answered; });
    generator->release();
    ASSERT_TRUE(waitUntil([&] { return answered == 1; }));

    EXPECT_TRUE(service.cachedImage("a|16|", before.stamp).has_value());
    EXPECT_FALSE(service.cachedImage("a|16|", after.stamp).has_value());
    const ThumbnailService::Ticket ticket = service.request("a|16|", after, [&](const QImage &) { ++answered; });
    EXPECT_NE(ticket, 0u) << "the old picture must not answer for the new content";
    EXPECT_TRUE(service.isInFlight("a|16|", after.stamp));
    // Until the new one comes, the old picture is still there to show.
    ASSERT_TRUE(service.lastPicture("a|16|").has_value());
    EXPECT_EQ(service.lastPicture("a|16|")->stamp, before.stamp);
    generator->release();
    ASSERT_TRUE(waitUntil([&] { return answered == 2; }));
    EXPECT_EQ(generator->startedJobs(), (QStringList{"/a", "/a"}));
    EXPECT_EQ(service.lastPicture("a|16|")->stamp, after.stamp);
    EXPECT_FALSE(service.cachedImage("a|16|", before.stamp).has_value());
}

// At the application's end a job that cannot finish (a reader stuck on a hung file system) is
// waited for only a bounded while, a queued one never starts, and no completion runs any more.
TEST_F(ThumbnailServiceTest, TheEndWaitsForRunningJobsOnlyABoundedWhile)
{
    int answered = 0;
    service.request("a|16|", job("/a"), [&](const QImage &) { ++answered; });
    service.request("b|16|", job("/b"), [&](const QImage &) { ++answered; });
    ASSERT_TRUE(waitUntil([&] { return generator->startedJobs().size() == 1; }));
    EXPECT_FALSE(service.finishWithin(50)) << "the held job is still running";
    EXPECT_FALSE(service.isInFlight("a|16|", {}));
    generator->release(2);
    service.waitForWorkers();
    drainEvents();
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(generator->startedJobs(), QStringList{"/a"});
    EXPECT_TRUE(service.finishWithin(0));
}

TEST_F(ThumbnailServiceTest, AFailureReachesEveryWaiterAndIsNotCached)
{
    int nulls = 0;
    for (int i = 0; i < 3; ++i)
        service.request("broken", job("/broken"), [&](const QImage &image) { nulls += image.isNull(); });
    generator->release();
    ASSERT_TRUE(waitUntil([&] { return nulls == 3; }));
    EXPECT_FALSE(service.cachedImage("broken", {}).has_value());
    service.request("broken", job("/broken"), [&](const QImage &) { ++nulls; });
    generator->release();
    ASSERT_TRUE(waitUntil([&] { return nulls == 4; }));
    EXPECT_EQ(generator->startedJobs().size(), 2) << "a later request tries again";
}

TEST_F(ThumbnailServiceTest, JobsNobodyWaitsForAreDroppedBeforeTheyStart)
{
    bool busyDone = false;
    service.request("busy", job("/busy"), [&](const QImage &) { busyDone = true; });
    ASSERT_TRUE(waitUntil([&] { return generator->startedJobs().size() == 1; }));

    // Two rows ask for the same off-screen picture, then both scroll away.
    bool called = false;
    const auto t1 = service.request("off", job("/off"), [&](const QImage &) { called = true; });
    const auto t2 = service.request("off", job("/off"), [&](const QImage &) { called = true; });
    // Another row stays and keeps its picture.
    bool keptDone = false;
    const auto kept1 = service.request("kept", job("/kept"), [&](const QImage &) { keptDone = true; });
    service.request("kept", job("/kept"), [&](const QImage &) {});
    service.cancel(t1);
    EXPECT_TRUE(service.isInFlight("off", {})) << "one waiter is left";
    service.cancel(t2);
    EXPECT_FALSE(service.isInFlight("off", {}));
    service.cancel(kept1);
    service.cancel(kept1); // twice is harmless

    generator->release(2);
    ASSERT_TRUE(waitUntil([&] { return busyDone && generator->startedJobs().size() == 2; }));
    service.waitForWorkers();
    drainEvents();
    EXPECT_EQ(generator->startedJobs(), (QStringList{"/busy", "/kept"}));
    EXPECT_FALSE(called);
    EXPECT_FALSE(keptDone);
    EXPECT_TRUE(service.cachedImage("kept", {}).has_value());
}

TEST_F(ThumbnailServiceTest, TheCacheIsBoundedInBytes)
{
    // Room for two 64 x 64 pictures.
    int done = 0;
    const QStringList keys = {"one", "two", "three"};
    for (int i = 0; i < keys.size(); ++i) {
        service.request(keys[i], job("/" + keys[i], 64), [&](const QImage &) { ++done; });
        generator->release();
        ASSERT_TRUE(waitUntil([&] { return done == i + 1; }));
    }
    EXPECT_LE(service.cachedBytes(), 64 * 64 * 4 * 2);
    EXPECT_FALSE(service.cachedImage("one", {}).has_value());
    EXPECT_TRUE(service.cachedImage("three", {}).has_value());
}

TEST_F(ThumbnailServiceTest, ASlotAppliesOnlyItsCurrentRequestForItsUrl)
{
    ThumbnailSlot slot(service);
    QStringList applied;
    auto requester = [&](const QString &key) {
        return [&, key](ThumbnailService::Completion completion) {
            return service.request(key, job("/" + key), std::move(completion));
        };
    };
    slot.request(QUrl::fromLocalFile("/first"), requester("first"), [&](const QImage &) { applied << "first"; });
    // The cell is reused for another item before the first picture arrives.
    slot.request(QUrl::fromLocalFile("/second"), requester("second"), [&](const QImage &) { applied << "second"; });
    generator->release(2);
    ASSERT_TRUE(waitUntil([&] { return !applied.isEmpty(); }));
    service.waitForWorkers();
    drainEvents();
    EXPECT_EQ(applied, QStringList{"second"});

    slot.request(QUrl::fromLocalFile("/third"), requester("third"), [&](const QImage &) { applied << "third"; });
    slot.clear(); // scrolled off screen
    generator->release();
    service.waitForWorkers();
    drainEvents();
    EXPECT_EQ(applied, QStringList{"second"});
}

class SystemThumbnailTest : public testing::Test
{
protected:
    TempTree tree;
    SystemThumbnailGenerator generator;
    std::atomic<bool> notCancelled{false};
};

TEST_F(SystemThumbnailTest, PngIsDecodedAtTheReducedSize)
{
    QImage source(400, 200, QImage::Format_RGB32);
    source.fill(Qt::blue);
    const QString path = tree.path("picture.png");
    ASSERT_TRUE(source.save(path));
    const QImage thumbnail = generator.generate({QFile::encodeName(path), "image/png", QSize(32, 32)}, notCancelled);
    EXPECT_EQ(thumbnail.size(), QSize(32, 16));
    EXPECT_EQ(thumbnail.pixelColor(16, 8), QColor(Qt::blue));

    const QString small = tree.path("small.png");
    ASSERT_TRUE(source.scaled(8, 4).save(small));
    EXPECT_EQ(generator.generate({QFile::encodeName(small), "image/png", QSize(32, 32)}, notCancelled).size(), QSize(8, 4))
        << "never scaled up";
}

// Palette images keep their colours in the thumbnail: a solid colour saved with a one-bit or an
// eight-bit palette (as ImageMagick saves one), with and without transparency.
TEST_F(SystemThumbnailTest, PaletteImagesKeepTheirColours)
{
    const QColor colour(51, 102, 204);
    const struct {
        const char *name;
        QImage::Format format;
        QList<QRgb> table;
    } cases[] = {
        {"one-bit.png", QImage::Format_Mono, {colour.rgb(), colour.rgb()}},
        {"eight-bit.png", QImage::Format_Indexed8, {colour.rgb(), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
        {"with-alpha.png", QImage::Format_Indexed8, {colour.rgba(), qRgba(0, 0, 0, 0)}},
        {"picture.gif", QImage::Format_Indexed8, {colour.rgb(), qRgb(0, 0, 0)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage source(601, 401, c.format);
        source.setColorTable(c.table);
        source.fill(0);
        const QString path = tree.path(c.name);
        if (!source.save(path))
            continue; // a format this Qt cannot write
        const QImage thumbnail = generator.generate({QFile::encodeName(path), "image/png", QSize(64, 64)}, notCancelled);
        ASSERT_EQ(thumbnail.width(), 64);
        ASSERT_GE(thumbnail.height(), 42);
        for (const QPoint at : {QPoint(0, 0), QPoint(31, 21), QPoint(63, 41), QPoint(10, 30)})
            EXPECT_EQ(thumbnail.pixelColor(at).rgb(), colour.rgb()) << at.x() << "," << at.y();
    }
}

TEST_F(SystemThumbnailTest, PdfShowsItsFirstPage)
{
    const QString path = tree.path("document.pdf");
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.fillRect(painter.viewport(), Qt::red);
        writer.newPage();
        painter.fillRect(painter.viewport(), Qt::green);
    }
    const QImage thumbnail = generator.generate({QFile::encodeName(path), "application/pdf", QSize(64, 64)}, notCancelled);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.height(), 64);
    EXPECT_LT(thumbnail.width(), 64); // portrait
    const QColor centre = thumbnail.pixelColor(thumbnail.width() / 2, 32);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
}

TEST_F(SystemThumbnailTest, FilesWithoutAPictureGetNone)
{
    const QString text = tree.file("notes.txt", "hello");
    EXPECT_TRUE(generator.generate({QFile::encodeName(text), "text/plain", QSize(64, 64)}, notCancelled).isNull());
    const QString fakePng = tree.file("fake.png", "not a png");
    EXPECT_TRUE(generator.generate({QFile::encodeName(fakePng), "image/png", QSize(64, 64)}, notCancelled).isNull());
    const QString fakePdf = tree.file("fake.pdf", "%PDF-1.4 broken");
    EXPECT_TRUE(generator.generate({QFile::encodeName(fakePdf), "application/pdf", QSize(64, 64)}, notCancelled).isNull());
}

// A named pipe nobody writes to is never opened for reading, whatever its name says.
TEST_F(SystemThumbnailTest, NamedPipesAreNeverRead)
{
    for (const char *name : {"pipe.png", "pipe.pdf", "pipe.mp4"}) {
        SCOPED_TRACE(name);
        const NamedPipe pipe(tree.path(name));
        ASSERT_TRUE(pipe.isMade());
        const QString type = QMimeDatabase().mimeTypeForFile(pipe.path(), QMimeDatabase::MatchExtension).name();
        const QFuture<QImage> made = QtConcurrent::run([&] {
            return generator.generate({QFile::encodeName(pipe.path()), type, QSize(64, 64)}, notCancelled);
        });
        EXPECT_TRUE(waitUntil([&] { return made.isFinished(); })) << "the generator waits on the pipe";
        pipe.release();
        EXPECT_TRUE(made.result().isNull());
    }
}

} // namespace
