#include "DropImportFakes.h"

#include "fileops/DropImportLegacyPromises.h"
#include "fileops/DropImportResolver.h"
#include "platform/PropertyList.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

QByteArray pngBytes(QColor color = Qt::green)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

void writeFile(const QString &path, const QByteArray &data, bool append = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(append ? QIODevice::Append : QIODevice::WriteOnly));
    file.write(data);
}

void setLegacyTypes(QMimeData &mime, const QVariantList &types, bool withCurrentPromise = false)
{
    mime.setData("Apple files promise pasteboard type", *PropertyList::serialize(types, PropertyList::Format::Xml));
    mime.setData("NSPromiseContentsPboardType", "");
    if (withCurrentPromise)
        mime.setData("com.apple.NSFilePromiseItemMetaData", "");
}

TEST(DropImportLegacyPromisesTest, RecognisesImagePromisesOnly)
{
    const struct
    {
        QVariantList types;
        bool current;
        bool expected;
    } cases[] = {
        {{"public.png"}, false, true},
        {{"public.jpeg", "public.tiff"}, false, true},
        {{"png"}, false, true},
        {{"public.png", "pdf"}, false, false},
        {{"txt"}, false, false},
        {{}, false, false},
        {{"public.png"}, true, false},
        {{1, 2}, false, false},
    };
    for (const auto &c : cases) {
        QMimeData mime;
        setLegacyTypes(mime, c.types, c.current);
        EXPECT_EQ(DropImportResolver::hasLegacyImagePromise(mime), c.expected) << c.types.size();
    }
    QMimeData only;
    only.setData("Apple files promise pasteboard type", "");
    EXPECT_FALSE(DropImportResolver::hasLegacyImagePromise(only));
}

TEST(DropImportLegacyPromisesTest, AcceptsOnlyPlainDistinctImageNames)
{
    const QString folder = QStringLiteral("/staging/f");
    const auto ok = DropImportResolver::legacyImageFileURLs({"a.png", "b.jpg"}, folder);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, QList<QUrl>({QUrl::fromLocalFile("/staging/f/a.png"), QUrl::fromLocalFile("/staging/f/b.jpg")}));
    const QList<QStringList> refused = {
        {"a.png", "a.png"}, {"a.png", "notes.txt"}, {"../a.png"}, {"sub/a.png"}, {".."}, {"noextension"}, {},
        {QStringLiteral("a\nb.png")}, {QString(300, 'x') + ".png"},
    };
    for (const QStringList &names : refused)
        EXPECT_FALSE(DropImportResolver::legacyImageFileURLs(names, folder)) << names.join('|').toStdString();
}

class DropImportLegacyTest : public ::testing::Test
{
protected:
    // The failure alert is posted to the queue after the completion; it runs here, while this
    // case's alert still exists, never in a later case.
    ~DropImportLegacyTest() override { drainEvents(); }

    void SetUp() override { services = testServices(time, runner, &alert, tree.folder(QStringLiteral("staging"))); }

    void drop(const QMimeData &mime) { DropImportResolver::resolveURLs(mime, &source, recorder.completion(), services); }

    void imagePromiseDrop()
    {
        QMimeData mime;
        setLegacyTypes(mime, {"public.png"});
        drop(mime);
    }

    // Moves the fake clock in poll-sized steps, letting queued deliveries run.
    void advance(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 250) {
            time.advance(qMin<qint64>(250, ms - done));
            drainEvents();
        }
    }

    QString staged(const QString &name) const { return source.destination + QLatin1Char('/') + name; }

    TempTree tree;
    FakeTime time;
    InlineRunner runner;
    CountingAlert alert;
    FakeLegacyDraggingInfo source;
    RecordingCompletion recorder;
    DropImportServices services;
};

TEST_F(DropImportLegacyTest, PromisedFilesThatExistAtOnceAreImported)
{
    source.names = QStringList{"one.png", "two.png", "../escape.png"};
    source.writeAtOnce = [](const QString &folder) { writeFile(folder + "/one.png", "x"); };
    QMimeData mime;
    mime.setData("Apple files promise pasteboard type", "");
    drop(mime);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_EQ(recorder.deliveries.first().urls, QList<QUrl>({QUrl::fromLocalFile(staged("one.png"))}));
    recorder.deliveries.first().cleanup();
    EXPECT_FALSE(QFileInfo::exists(source.destination));
}

TEST_F(DropImportLegacyTest, NoAnswerOrNothingWrittenGoesOnToTheNextStep)
{
    source.names = QStringList{"later.png", "../../x.png"};
    QMimeData mime;
    mime.setData("public.url", "https://example.org/");
    testing::internal::CaptureStdout();
    drop(mime);
    source.names.reset();
    drop(mime);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(recorder.deliveries.size(), 2);
    EXPECT_EQ(recorder.deliveries.at(0).urls.value(0).fileName(), QStringLiteral("example.org.webloc"));
    EXPECT_TRUE(log.contains("resolveLegacyPromisedFiles: names count=2"));
    EXPECT_TRUE(log.contains("resolveLegacyPromisedFiles: selector unavailable or no result"));
    EXPECT_EQ(stagingFolders(tree.path("staging")).size(), 2) << "only the two link folders remain";
}

TEST_F(DropImportLegacyTest, ImagePromiseNeedsADraggingInfo)
{
    QMimeData mime;
    setLegacyTypes(mime, {"public.png"});
    DropImportResolver::resolveURLs(mime, nullptr, recorder.completion(), services);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_EQ(source.requests, 0);
}

TEST_F(DropImportLegacyTest, NamedImagesAreDeliveredOnceSettledAndCleanedUpAfterwards)
{
    source.names = QStringList{"b.png", "a.png"};
    testing::internal::CaptureStdout();
    imagePromiseDrop();
    advance(500);
    writeFile(staged("b.png"), pngBytes());
    advance(1500);
    writeFile(staged("a.png"), pngBytes(Qt::red));
    // One poll sees the change, the next finds it unchanged, then the file must stay a second.
    advance(1000);
    EXPECT_TRUE(recorder.deliveries.isEmpty());
    advance(500);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(recorder.deliveries.first().urls,
              QList<QUrl>({QUrl::fromLocalFile(staged("b.png")), QUrl::fromLocalFile(staged("a.png"))}));
    EXPECT_TRUE(log.contains("legacy image promise completed count=2 expected=2"));
    EXPECT_FALSE(log.contains("b.png"));
    // The drop target copies the images before it calls the clean-up: until then they stay.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(QFileInfo::exists(staged("a.png")));
    EXPECT_TRUE(QFileInfo::exists(staged("b.png")));

    recorder.deliveries.first().cleanup();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(source.destination); }));
}

TEST_F(DropImportLegacyTest, AFileWrittenInTwoPartsWaitsAFullSecondAfterTheSecond)
{
    source.names = QStringList{"a.png"};
    imagePromiseDrop();
    const QByteArray bytes = pngBytes();
    writeFile(staged("a.png"), bytes.left(20));
    advance(500);
    writeFile(staged("a.png"), bytes.mid(20), true);
    advance(1000);
    EXPECT_TRUE(recorder.deliveries.isEmpty());
    advance(500);
    EXPECT_EQ(recorder.deliveries.size(), 1);
}

TEST_F(DropImportLegacyTest, MissingOrTruncatedImagesEndEmptyAfterThirtySeconds)
{
    source.names = QStringList{"whole.png", "cut.png"};
    imagePromiseDrop();
    writeFile(staged("whole.png"), pngBytes());
    writeFile(staged("cut.png"), pngBytes().left(40));
    advance(29750);
    EXPECT_TRUE(recorder.deliveries.isEmpty());
    testing::internal::CaptureStdout();
    advance(500);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_TRUE(log.contains("legacy image promise completed count=0 expected=2"));
    EXPECT_EQ(alert.shown, 1);
    recorder.deliveries.first().cleanup();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(source.destination); }));
}

TEST_F(DropImportLegacyTest, UnusableNamesEndAtOnce)
{
    source.names = QStringList{"a.png", "notes.txt"};
    imagePromiseDrop();
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(source.destination); }));
}

TEST_F(DropImportLegacyTest, UnnamedImagesArriveInBatchesWhileTheFolderIsWatched)
{
    source.names = QStringList{};
    testing::internal::CaptureStdout();
    imagePromiseDrop();
    writeFile(staged("b.png"), pngBytes());
    writeFile(staged("a.png"), pngBytes(Qt::red));
    advance(1500);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_EQ(recorder.deliveries.first().urls,
              QList<QUrl>({QUrl::fromLocalFile(staged("a.png")), QUrl::fromLocalFile(staged("b.png"))}));
    // The first batch is taken while the watch goes on: its files go, the folder stays.
    recorder.deliveries.first().cleanup();
    advance(8500);
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(staged("a.png")); }));
    EXPECT_TRUE(QFileInfo::exists(source.destination));
    writeFile(staged("c.png"), pngBytes(Qt::blue));
    advance(2000);
    ASSERT_EQ(recorder.deliveries.size(), 2);
    EXPECT_EQ(recorder.deliveries.at(1).urls, QList<QUrl>({QUrl::fromLocalFile(staged("c.png"))}));
    advance(20000);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(recorder.deliveries.size(), 2) << "a complete folder ends without an empty delivery";
    EXPECT_TRUE(log.contains("legacy image recovery: monitoring finished count=3 complete=true"));
    recorder.deliveries.at(1).cleanup();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(source.destination); }));
}

TEST_F(DropImportLegacyTest, AFolderWithAForeignFileOrNothingEndsIncomplete)
{
    source.names = QStringList{};
    imagePromiseDrop();
    writeFile(staged("a.png"), pngBytes());
    writeFile(staged("notes.txt"), "text");
    advance(30250);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_EQ(alert.shown, 1);
}

TEST_F(DropImportLegacyTest, NoStagingFolderDeliversNothingAtOnce)
{
    services.staging = DropStagingArea(tree.path("missing/base"));
    source.names = QStringList{"a.png"};
    imagePromiseDrop();
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_EQ(source.requests, 0);
}

} // namespace
