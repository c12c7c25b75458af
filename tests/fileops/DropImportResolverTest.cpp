#include "DropImportFakes.h"

#include "fileops/DropImportResolver.h"
#include "support/EventLoop.h"
#include "support/OutsideTool.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray encodedImage(const char *format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

class DropImportResolverTest : public ::testing::Test
{
protected:
    // Some paths post the failure alert to the queue after the completion; it runs here, while
    // this case's alert still exists, never in a later case.
    ~DropImportResolverTest() override { drainEvents(); }

    DropImportServices services() { return testServices(time, runner, &alert, tree.folder(QStringLiteral("staging"))); }

    // Resolves synchronously (every case here is a synchronous path).
    Delivery resolve(const QMimeData &mime, DraggingInfo *info = nullptr)
    {
        DropImportResolver::resolveURLs(mime, info, recorder.completion(), services());
        EXPECT_EQ(recorder.deliveries.size(), 1) << "the completion runs before resolveURLs returns";
        return recorder.deliveries.value(0);
    }

    QStringList fileNames(const QList<QUrl> &urls)
    {
        QStringList names;
        for (const QUrl &url : urls)
            names.append(QFileInfo(url.toLocalFile()).fileName());
        return names;
    }

    TempTree tree;
    FakeTime time{QDateTime(QDate(2026, 3, 4), QTime(9, 30), QTimeZone::utc())};
    InlineRunner runner;
    CountingAlert alert;
    RecordingCompletion recorder;
};

struct DropCase
{
    const char *name;
    std::function<void(QMimeData &, TempTree &)> fill;
    QStringList expectedNames;
    bool staged;
};

TEST_F(DropImportResolverTest, TurnsEveryKindOfDragIntoFiles)
{
    const QList<DropCase> cases = {
        {"existing files",
         [](QMimeData &m, TempTree &t) {
             m.setUrls({QUrl::fromLocalFile(t.file("a.txt", "a")), QUrl::fromLocalFile(t.path("gone.txt")),
                        QUrl::fromLocalFile(t.file("b.txt", "b"))});
         },
         {"a.txt", "b.txt"}, false},
        {"non-file URLs become links",
         [](QMimeData &m, TempTree &) {
             m.setUrls({QUrl("https://example.org/page"), QUrl("ftp://example.org/x")});
         },
         {"example.org.webloc"}, true},
        {"web link with its title",
         [](QMimeData &m, TempTree &) {
             m.setData("text/x-moz-url", QStringLiteral("https://example.org/a\nRe: plan/notes").toUtf8());
         },
         {"Re plan notes.webloc"}, true},
        {"web link with a title in UTF-16",
         [](QMimeData &m, TempTree &) {
             const QString text = QStringLiteral("https://example.org/a\nPage");
             m.setData("text/x-moz-url", QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
         },
         {"Page.webloc"}, true},
        {"web link without title",
         [](QMimeData &m, TempTree &) { m.setData("public.url", "https://example.org/a"); },
         {"example.org.webloc"}, true},
        {"several links",
         [](QMimeData &m, TempTree &) {
             m.setData("text/uri-list", "# comment\r\n  https://example.org/1\r\nhttps://example.org/2\r\n"
                                        "HTTPS://other.net/\r\nmailto:x@y.z\r\nhttps://example.org/1\r\n");
         },
         {"example.org.webloc", "example.org 2.webloc", "other.net.webloc"}, true},
        {"plain text holding a URL",
         [](QMimeData &m, TempTree &) { m.setText(QStringLiteral("  https://example.org/text  ")); },
         {"example.org.webloc"}, true},
        {"PNG data", [](QMimeData &m, TempTree &) { m.setData("image/png", encodedImage("PNG")); },
         {"Image-2026-03-04T09-30-00Z.png"}, true},
        {"TIFF data", [](QMimeData &m, TempTree &) { m.setData("image/tiff", encodedImage("TIFF")); },
         {"Image-2026-03-04T09-30-00Z.png"}, true},
        {"image object with a title",
         [](QMimeData &m, TempTree &) {
             QImage image(2, 2, QImage::Format_ARGB32);
             image.fill(Qt::blue);
             m.setImageData(image);
             m.setData("public.url-name", " Holiday ");
         },
         {"Holiday.png"}, true},
        {"empty drag", [](QMimeData &, TempTree &) {}, {}, true},
        {"text without links", [](QMimeData &m, TempTree &) { m.setText(QStringLiteral("just words")); }, {}, true},
        {"unreadable image data", [](QMimeData &m, TempTree &) { m.setData("image/png", "not a png"); }, {}, true},
    };
    for (const DropCase &dropCase : cases) {
        SCOPED_TRACE(dropCase.name);
        recorder.deliveries.clear();
        QMimeData mime;
        dropCase.fill(mime, tree);
        const Delivery delivery = resolve(mime);
        EXPECT_EQ(fileNames(delivery.urls), dropCase.expectedNames);
        EXPECT_EQ(delivery.staged, dropCase.staged);
        EXPECT_TRUE(delivery.onMainThread);
        for (const QUrl &url : delivery.urls)
            EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));
    }
}

TEST_F(DropImportResolverTest, WeblocIsAPropertyListThatPythonReads)
{
    const QString python = OutsideTool::debianPython();
    if (python.isEmpty())
        GTEST_SKIP() << "Debian's python3 (/usr/bin/python3) is not installed";
    QMimeData mime;
    mime.setData("public.url", "https://example.org/a%20b?q=1&r=%3C2%3E");
    const Delivery delivery = resolve(mime);
    ASSERT_EQ(delivery.urls.size(), 1);

    const OutsideTool reader = OutsideTool::run(
        python, {QStringLiteral("-c"),
                 QStringLiteral("import plistlib,sys\nd=plistlib.load(open(sys.argv[1],'rb'))\n"
                                "print(len(d)); print(d['URL'])"),
                 delivery.urls.first().toLocalFile()});
    ASSERT_TRUE(reader.succeeded()) << reader.failure().toStdString();
    EXPECT_EQ(QString::fromUtf8(reader.output()).split('\n').mid(0, 2),
              QStringList({QStringLiteral("1"), QStringLiteral("https://example.org/a%20b?q=1&r=%3C2%3E")}));
}

TEST_F(DropImportResolverTest, StagedFilesArePrivateAndGoAwayWithTheCleanUp)
{
    QMimeData mime;
    mime.setData("public.url", "https://example.org/");
    const Delivery delivery = resolve(mime);
    ASSERT_EQ(delivery.urls.size(), 1);
    const QString folder = QFileInfo(delivery.urls.first().toLocalFile()).path();
    EXPECT_EQ(QFileInfo(folder).path(), tree.path(QStringLiteral("staging")));
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions()) << "only the owner may enter";
    ASSERT_TRUE(delivery.cleanup);
    delivery.cleanup();
    delivery.cleanup();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(stagingFolders(tree.path(QStringLiteral("staging"))).isEmpty());
}

TEST_F(DropImportResolverTest, StandardStagingLivesInTheRuntimeFolder)
{
    DropImportServices standard = services();
    standard.staging = DropStagingArea();
    QMimeData mime;
    mime.setData("public.url", "https://example.org/");
    DropImportResolver::resolveURLs(mime, nullptr, recorder.completion(), standard);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    const QString folder = QFileInfo(recorder.deliveries.first().urls.value(0).toLocalFile()).path();
    EXPECT_EQ(QFileInfo(folder).path(), QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    recorder.deliveries.first().cleanup();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(DropImportResolverTest, NothingImportableShowsTheAlertAfterTheCompletion)
{
    QMimeData mime;
    const Delivery delivery = resolve(mime);
    EXPECT_TRUE(delivery.urls.isEmpty());
    EXPECT_FALSE(delivery.cleanup);
    EXPECT_EQ(alert.shown, 0) << "the alert comes after the drop's own handling";
    drainEvents();
    EXPECT_EQ(alert.shown, 1);
    EXPECT_TRUE(stagingFolders(tree.path(QStringLiteral("staging"))).isEmpty());
}

TEST_F(DropImportResolverTest, LinksThatCannotBeWrittenEndTheImportWithoutTryingTheImage)
{
    QMimeData mime;
    mime.setData("public.url", "https://example.org/");
    mime.setData("image/png", encodedImage("PNG"));
    DropImportServices broken = services();
    broken.staging = DropStagingArea(tree.path(QStringLiteral("missing/folder")));
    DropImportResolver::resolveURLs(mime, nullptr, recorder.completion(), broken);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    drainEvents();
    EXPECT_EQ(alert.shown, 1);
}

TEST_F(DropImportResolverTest, ExistingFilesWinOverAMailMessage)
{
    FakeMailSource mail;
    mail.selected = QStringLiteral("From: a\n\nbody");
    DropImportServices withMail = services();
    withMail.mailSource = &mail;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(tree.file("a.txt", "a"))});
    mime.setData("com.apple.mail.PasteboardTypeMessageTransfer", "");
    mime.setData("public.url", "message:%3Cid%3E");
    DropImportResolver::resolveURLs(mime, nullptr, recorder.completion(), withMail);
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_FALSE(recorder.deliveries.first().staged);
    drainEvents();
    EXPECT_TRUE(mail.askedIds.isEmpty());
    EXPECT_TRUE(stagingFolders(tree.path(QStringLiteral("staging"))).isEmpty());
}

TEST_F(DropImportResolverTest, TheLogCarriesTypesAndCountsButNoDraggedText)
{
    QMimeData mime;
    mime.setData("public.url", "https://secret.example/token=abc");
    mime.setText(QStringLiteral("https://secret.example/token=abc"));
    mime.setData("text/x-moz-url", QStringLiteral("https://secret.example/token=abc\nPrivate Title").toUtf8());
    testing::internal::CaptureStdout();
    resolve(mime);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(log.contains(QStringLiteral("[DropDebug] resolveURLs.begin")));
    EXPECT_TRUE(log.contains(QStringLiteral("[DropDebug] resolveURLs: using web URLs count=1")));
    EXPECT_TRUE(log.contains(QStringLiteral("[DropDebug] resolveURLs.finish reason=web-url count=1 mainThread=true")));
    EXPECT_TRUE(log.contains(QStringLiteral("mode=direct")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret")));
    EXPECT_FALSE(log.contains(QStringLiteral("Private")));
}

} // namespace
