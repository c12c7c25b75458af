#include "TrackerFixture.h"

#include "platform/FilePath.h"
#include "progress/DestinationBatch.h"
#include "platform/TemporaryName.h"
#include "progress/DestinationSizeMeter.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFile>
#include <QSemaphore>
#include <QtConcurrent>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace {

using TrackerDestinations = TrackerFixture;

// The tracker takes paths as bytes, as the file system names them.
QByteArray bytesOf(const QString &path)
{
    return QFile::encodeName(path);
}

// Runs the first measuring pass (0.2 s after registration) and waits until it is applied.
void measureOnce(FakeTime &time, FileOperationProgressTracker &tracker, const QByteArray &probe,
                 double expected)
{
    time.advance(200);
    ASSERT_TRUE(waitUntil([&] { return tracker.destinationFraction(probe) == expected; }));
}

TEST_F(TrackerDestinations, OnlyARunningOperationRegistersDestinations)
{
    tracker->registerDestination("/out/a", QUuid::createUuid(), 10, false, QByteArray("/out/b"));
    EXPECT_EQ(tracker->destinationFraction("/out/a"), std::nullopt);
    EXPECT_EQ(tracker->destinationFraction("/out/b"), std::nullopt);
    EXPECT_FALSE(tracker->isPollingDestinations());
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(tracker->activeDestinations()->destinations().empty());
}

TEST_F(TrackerDestinations, PollsOnlyWhileDestinationsExist)
{
    const auto info = start();
    posted.clear();
    tracker->registerDestination("/out/a", info->id, 10, false, std::nullopt);
    tracker->registerDestination("/out/b", info->id, 10, false, std::nullopt);
    EXPECT_TRUE(tracker->isPollingDestinations());
    EXPECT_EQ(time.pendingCount(), 1);
    tracker->unregisterDestination("/out/a");
    EXPECT_TRUE(tracker->isPollingDestinations());
    tracker->unregisterDestination("/out/b");
    EXPECT_FALSE(tracker->isPollingDestinations());
    EXPECT_EQ(posted.count(AppNotification::transferStateChanged), 4);

    tracker->registerDestination("/out/c", info->id, 10, false, std::nullopt);
    complete(info->id, 1); // the completion drops its destinations and the timer
    EXPECT_FALSE(tracker->isPollingDestinations());
    EXPECT_EQ(tracker->destinationFraction("/out/c"), std::nullopt);
}

TEST_F(TrackerDestinations, MeasuresFilesAgainstTheirExpectedSize)
{
    TempTree tree;
    const auto info = start();
    struct Case
    {
        QByteArray path;
        qint64 expectedSize;
        double fraction;
    };
    const Case cases[] = {
        {bytesOf(tree.file("quarter", QByteArray(250, 'x'))), 1000, 0.25},
        {bytesOf(tree.file("over", QByteArray(1500, 'x'))), 1000, 1.0},
        {bytesOf(tree.path("missing")), 1000, 0.0},
        {bytesOf(tree.file("unknownSize", QByteArray(1500, 'x'))), 0, 0.0},
    };
    for (const Case &c : cases)
        tracker->registerDestination(c.path, info->id, c.expectedSize, false, std::nullopt);
    measureOnce(time, *tracker, cases[0].path, 0.25);
    for (const Case &c : cases)
        EXPECT_EQ(tracker->destinationFraction(c.path), c.fraction) << c.path.constData();
}

TEST_F(TrackerDestinations, AFolderMeasuresItsVisibleRegularFiles)
{
    TempTree tree;
    tree.file("out/a", QByteArray(100, 'a'));
    tree.file("out/sub/b", QByteArray(20, 'b'));
    tree.file("out/Tool.app/Contents/c", QByteArray(3, 'c')); // packages are entered
    tree.file("out/.dot", QByteArray(1000, 'h'));
    tree.file("out/.cache/d", QByteArray(1000, 'h'));
    tree.file("out/listed", QByteArray(1000, 'h'));
    tree.file("out/.hidden", "listed\n");
    tree.symlink("out/link", tree.path("out/a"));
    tree.symlink("out/linkedFolder", tree.path("out/sub"));
    EXPECT_EQ(DestinationSizeMeter::measure(bytesOf(tree.path("out")), true), 123);
    EXPECT_EQ(DestinationSizeMeter::measure(bytesOf(tree.path("nothing")), true), 0);

    const auto info = start();
    tracker->registerDestination(bytesOf(tree.path("out")), info->id, 246, true, std::nullopt);
    measureOnce(time, *tracker, bytesOf(tree.path("out")), 0.5);
}

// A copy writes each file under a temporary name beside its final one: the bytes written so far
// are the destination's.
TEST_F(TrackerDestinations, FilesBeingWrittenUnderTemporaryNamesAreMeasured)
{
    TempTree tree;
    const QString temporary = QString::fromLatin1(TemporaryName::forFile("movie.mkv"));
    tree.file("out/" + temporary, QByteArray(40, 'm'));
    EXPECT_EQ(DestinationSizeMeter::measure(bytesOf(tree.path("out/movie.mkv")), false), 40);
    EXPECT_EQ(DestinationSizeMeter::measure(bytesOf(tree.path("out/other.mkv")), false), 0);
    tree.file("out/movie.mkv", QByteArray(50, 'm'));
    EXPECT_EQ(DestinationSizeMeter::measure(bytesOf(tree.path("out/movie.mkv")), false), 50) << "the final file, once there";

    tree.file("folder/a", QByteArray(10, 'a'));
    tree.file("folder/sub/" + temporary, QByteArray(30, 't'));
    tree.file("folder/.other", QByteArray(1000, 'h'));
    EXPECT_EQ(DestinationSizeMeter::measure(bytesOf(tree.path("folder")), true), 40);
}

TEST_F(TrackerDestinations, AMeasurementOfAnUnregisteredPathIsDropped)
{
    TempTree tree;
    const QByteArray path = bytesOf(tree.file("archive.tmp", QByteArray(10, 'x')));
    const auto info = start();
    tracker->registerDestination(path, info->id, 10, false, std::nullopt);
    time.advance(200); // the pass runs on a worker; its result waits for the main queue
    tracker->unregisterDestination(path);
    ASSERT_TRUE(waitUntil([&] { return !tracker->isMeasuringDestinations(); }));
    EXPECT_EQ(tracker->destinationFraction(path), std::nullopt);
}

TEST_F(TrackerDestinations, MeasuringGoesOnWhileLongWalksHoldEveryThreadOfTheGlobalPool)
{
    TempTree tree;
    QThreadPool &global = *QThreadPool::globalInstance();
    QSemaphore walksMayEnd;
    const int walks = global.maxThreadCount();
    for (int i = 0; i < walks; ++i)
        global.start([&walksMayEnd] { walksMayEnd.acquire(); });
    const QByteArray path = bytesOf(tree.file("copy", QByteArray(25, 'x')));
    const auto info = start();
    tracker->registerDestination(path, info->id, 100, false, std::nullopt);

    time.advance(200);
    const bool measured = waitUntil([&] { return tracker->destinationFraction(path) == 0.25; });
    walksMayEnd.release(walks);
    global.waitForDone();
    EXPECT_TRUE(measured);
}

TEST_F(TrackerDestinations, OperationProgressCountsBytesInFlight)
{
    TempTree tree;
    const auto bytes = start(1, 100, Progress::Unit::Bytes);
    bytes->progress->setCompletedUnitCount(40);
    const QByteArray path = bytesOf(tree.file("copy", QByteArray(25, 'x')));
    tracker->registerDestination(path, bytes->id, 50, false, std::nullopt);
    EXPECT_DOUBLE_EQ(tracker->operationProgress(bytes->id), 0.4); // nothing measured yet
    measureOnce(time, *tracker, path, 0.5);
    EXPECT_DOUBLE_EQ(tracker->operationProgress(bytes->id), 0.65);

    // A count of items is not mixed with bytes; no total gives the plain fraction.
    const auto items = start(1, 100, Progress::Unit::Items);
    items->progress->setCompletedUnitCount(40);
    tracker->registerDestination(bytesOf(tree.path("other")), items->id, 50, false, std::nullopt);
    EXPECT_DOUBLE_EQ(tracker->operationProgress(items->id), 0.4);
    const auto noTotal = start(1, 0, Progress::Unit::Bytes);
    tracker->registerDestination(bytesOf(tree.path("third")), noTotal->id, 50, false, std::nullopt);
    EXPECT_DOUBLE_EQ(tracker->operationProgress(noTotal->id), 0.0);

    EXPECT_EQ(tracker->operationProgress(QUuid::createUuid()), 0.0);
}

// Three names whose text forms are alike: a name that is not UTF-8, its percent-encoded
// spelling, and the replacement character U+FFFD. Each destination is measured, keyed and
// presented as exactly its own bytes.
TEST_F(TrackerDestinations, NamesThatAreNotUtf8AreMeasuredAndShownAsThemselves)
{
    TempTree tree;
    const QByteArray folder = bytesOf(tree.folder("out"));
    const auto write = [](const QByteArray &path, qsizetype size) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        const QByteArray data(size, 'x');
        EXPECT_EQ(::write(fd, data.constData(), size_t(size)), ssize_t(size));
        ::close(fd);
    };
    struct Case
    {
        QByteArray name;
        qsizetype size;
        double fraction;
    };
    const Case cases[] = {
        {"x\xff", 10, 0.1},
        {"x%FF", 20, 0.2},
        {"x\xef\xbf\xbd", 30, 0.3}, // U+FFFD, valid UTF-8
    };
    const auto info = start();
    for (const Case &c : cases) {
        write(folder + '/' + c.name, c.size);
        tracker->registerDestination(folder + '/' + c.name, info->id, 100, false, std::nullopt);
    }
    EXPECT_EQ(tracker->activeDestinations()->destinations().size(), 3u);
    measureOnce(time, *tracker, folder + '/' + cases[0].name, 0.1);
    for (const Case &c : cases)
        EXPECT_EQ(tracker->destinationFraction(folder + '/' + c.name), c.fraction) << c.name.toPercentEncoding().constData();

    // Presented items: "y\xff" is still being written beside an existing "y\uFFFD", and only
    // it gets a placeholder, under its own URL.
    write(folder + "/y\xef\xbf\xbd", 1);
    const QByteArray presented = folder + "/y\xff";
    tracker->registerDestination(folder + "/.writing", info->id, 10, false, presented);
    EXPECT_EQ(tracker->presentationDestinationPaths(), QSet<QByteArray>{presented});
    QList<QUrl> placeholders;
    for (const FileItemPtr &item : tracker->mergeInFlightItems(FilePath::toUrl(folder)))
        placeholders << item->url();
    EXPECT_EQ(placeholders, QList<QUrl>{FilePath::toUrl(presented)});
    EXPECT_EQ(tracker->destinationFraction(folder + "/y\xef\xbf\xbd"), std::nullopt);
    EXPECT_TRUE(tracker->destinationFraction(presented).has_value());

    tracker->unregisterDestination(folder + "/x\xef\xbf\xbd");
    EXPECT_EQ(tracker->destinationFraction(folder + "/x\xff"), 0.1) << "the neighbour stays in flight";
    EXPECT_EQ(tracker->destinationFraction(folder + "/x\xef\xbf\xbd"), std::nullopt);
}

TEST_F(TrackerDestinations, OverallFractionWeighsOperationsEqually)
{
    EXPECT_EQ(tracker->overallFraction().value(), 0.0);
    const auto slow = start(1, 10), done = start(1, 1000);
    slow->progress->setCompletedUnitCount(2);
    done->progress->setCompletedUnitCount(1000);
    ASSERT_TRUE(waitUntil([&] { return tracker->overallFraction().value() == 0.6; }));
    complete(slow->id, 1);
    complete(done->id, 1);
    EXPECT_EQ(tracker->overallFraction().value(), 0.0);
}

TEST_F(TrackerDestinations, PresentedItemsShowTheirOperationAndAPlaceholder)
{
    TempTree tree;
    const QString target = tree.folder("target");
    const QByteArray temporary = bytesOf(tree.file("target/zi4Ab9Q2", QByteArray(30, 'z')));
    const QString archive = tree.path("target/Archive.zip");
    const auto compression = start(1, 100, Progress::Unit::Bytes, true);
    compression->progress->setCompletedUnitCount(10);
    tracker->registerDestination(temporary, compression->id, 60, false, bytesOf(archive));
    const QString extracted = tree.path("target/Photos");
    const auto extraction = start(1, 100, Progress::Unit::Bytes, true);
    tracker->registerDestination(bytesOf(tree.path("target/.tmp-extract")), extraction->id, 10, true, bytesOf(extracted));

    measureOnce(time, *tracker, temporary, 0.5);
    EXPECT_EQ(tracker->destinationFraction(temporary), 0.5);          // its own measurement
    EXPECT_DOUBLE_EQ(*tracker->destinationFraction(bytesOf(archive)), 0.4);     // (30 + 10) / 100
    EXPECT_EQ(tracker->destinationFraction(bytesOf(tree.path("target/other"))), std::nullopt);

    // Placeholders as (url, is a folder, in progress).
    auto shown = [&](const QString &folder) {
        QList<std::tuple<QUrl, bool, bool>> items;
        for (const FileItemPtr &item : tracker->mergeInFlightItems(QUrl::fromLocalFile(folder)))
            items.append({item->url(), item->isDirectory(), item->isInProgress()});
        return items;
    };
    const std::tuple<QUrl, bool, bool> archiveItem{QUrl::fromLocalFile(archive), false, true};
    const std::tuple<QUrl, bool, bool> folderItem{QUrl::fromLocalFile(extracted), true, true};
    EXPECT_EQ(shown(target + "/sub/.."), (QList<std::tuple<QUrl, bool, bool>>{archiveItem, folderItem}));
    EXPECT_TRUE(shown(tree.root()).isEmpty());
    tree.file("target/Archive.zip", "done");
    EXPECT_EQ(shown(target), (QList<std::tuple<QUrl, bool, bool>>{folderItem}));

    tracker->unregisterDestination(temporary);
    EXPECT_EQ(tracker->destinationFraction(bytesOf(archive)), std::nullopt);
}

TEST_F(TrackerDestinations, HidesTheZipTemporaryFileOnlyBesideARunningCompression)
{
    const auto compression = start(1, 10, Progress::Unit::Bytes, true);
    const auto extraction = start(1, 10, Progress::Unit::Bytes, true);
    const auto duplicate = start(1, 10, Progress::Unit::Bytes, false);
    tracker->registerDestination("/zip/zi000001", compression->id, 10, false, QByteArray("/zip/A.zip"));
    tracker->registerDestination("/unzip/tmp", extraction->id, 10, true, QByteArray("/unzip/A"));
    tracker->registerDestination("/dup/a copy", duplicate->id, 10, false, std::nullopt);

    struct Case
    {
        QString path;
        bool hidden;
    };
    const Case cases[] = {
        {"/zip/ziAb12Cd", true},
        {"/zip/sub/../zi9x8y7z", true},
        {QStringLiteral("/zip/zié1ñ2ß3"), true},   // any Unicode letters and numbers
        {QStringLiteral("/zip/zie\u03011ñ2ß3"), true}, // "é" as two code points is one character
        {"/zip/ziAb12C", false},   // seven characters
        {"/zip/ziAb12Cde", false}, // nine
        {"/zip/ziAb-2Cd", false},
        {"/zip/ZiAb12Cd", false},
        {"/zip/sub/ziAb12Cd", false},
        {"/unzip/ziAb12Cd", false}, // only an extraction folder is in flight there
        {"/dup/ziAb12Cd", false},   // a copy being written hides nothing
    };
    for (const Case &c : cases)
        EXPECT_EQ(tracker->isInFlightArchiveTemporaryFile(QUrl::fromLocalFile(c.path)), c.hidden)
            << c.path.toStdString();

    complete(compression->id, 1);
    EXPECT_FALSE(tracker->isInFlightArchiveTemporaryFile(QUrl::fromLocalFile("/zip/ziAb12Cd")));
}

TEST_F(TrackerDestinations, MeasurementsAnnounceOnceAfterATenthOfASecond)
{
    TempTree tree;
    const auto info = start(1, 100, Progress::Unit::Bytes);
    const QString a = tree.file("a", QByteArray(5, 'x'));
    tracker->registerDestination(bytesOf(a), info->id, 10, false, std::nullopt);
    tracker->registerDestination(bytesOf(tree.file("b", "b")), info->id, 10, false, std::nullopt);
    tracker->registerDestination(bytesOf(tree.file("c", "c")), info->id, 10, false, std::nullopt);
    posted.clear();
    measureOnce(time, *tracker, bytesOf(a), 0.5);
    EXPECT_TRUE(posted.isEmpty());
    time.advance(99);
    EXPECT_TRUE(posted.isEmpty());
    time.advance(1);
    EXPECT_EQ(posted, QStringList{AppNotification::transferStateChanged});

    // The next pass, 0.3 s after the first, announces again.
    QFile::resize(a, 10);
    time.advance(200);
    ASSERT_TRUE(waitUntil([&] { return tracker->destinationFraction(bytesOf(a)) == 1.0; }));
    time.advance(100);
    EXPECT_EQ(posted.size(), 2);
}

// A folder listing reads the destinations on its own thread while the main thread changes them:
// the snapshot it holds never changes under it and always agrees with itself.
TEST_F(TrackerDestinations, WorkersReadAStableSnapshot)
{
    const auto compression = start(1, 10, Progress::Unit::Bytes, true);
    std::atomic<bool> stop{false};
    std::atomic<int> inconsistent{0}, reads{0};
    auto reader = QtConcurrent::run([&] {
        while (!stop.load()) {
            const auto snapshot = tracker->activeDestinations();
            const std::map<QByteArray, DestinationMeta> seen = snapshot->destinations();
            // Every destination here is a compression's archive in /w.
            const bool hides = snapshot->hidesArchiveTemporaryFile(QUrl::fromLocalFile("/w/ziAAAAAA"));
            tracker->isInFlightArchiveTemporaryFile(QUrl::fromLocalFile("/w/ziBBBBBB"));
            if (hides == seen.empty() || snapshot->destinations() != seen)
                ++inconsistent;
            ++reads;
        }
    });
    for (int round = 0; round < 100'000 && reads.load() < 500; ++round) {
        const QByteArray path = bytesOf(QStringLiteral("/w/zi%1").arg(round % 1000, 6, 10, QChar('0')));
        tracker->registerDestination(path, compression->id, 10, false, QByteArray("/w/A.zip"));
        if (round % 3 == 0)
            tracker->unregisterDestination(path);
    }
    stop = true;
    reader.waitForFinished();
    EXPECT_GE(reads.load(), 500);
    EXPECT_EQ(inconsistent.load(), 0);
}

} // namespace

// A path an earlier batch showed in flight, taken off, put back and taken off again within the
// next wait, is no longer shown: the last word about a path is the one delivered.
TEST(DestinationBatchTest, APathShownEarlierAndGoneAgainIsNoLongerInFlight)
{
    FileOperationProgressTracker &shared = FileOperationProgressTracker::shared();
    const auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Undo"), false, Progress::create(1), {}, {}, QString(),
        QDateTime::currentDateTime(), std::nullopt, std::nullopt});
    shared.registerOperation(info);
    const auto shown = [&] { return shared.activeDestinations()->destinations().count("/out/a") > 0; };
    {
        QObject context;
        DestinationBatch batch(&context);
        batch.add("/out/a", info->id, 10, false);
        batch.flush();
        EXPECT_TRUE(shown());
        batch.remove("/out/a");
        batch.add("/out/a", info->id, 10, false);
        batch.remove("/out/a");
        batch.flush();
        EXPECT_FALSE(shown());
    }
    shared.completeOperation(info->id, 0, false, QDateTime::currentDateTime(), {}, {});
    drainEvents();
}
