#include "fileops/DropImportPasteboard.h"
#include "platform/PropertyList.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QMimeData>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace DropImportResolver;

QStringList strings(const QList<QUrl> &urls)
{
    QStringList list;
    for (const QUrl &url : urls)
        list.append(QString::fromUtf8(url.toEncoded()));
    return list;
}

TEST(DropImportPasteboardTest, CanResolveJudgesByTypeNames)
{
    const struct
    {
        QStringList types;
        bool expected;
    } cases[] = {
        {{}, false},
        {{"text/uri-list"}, true},
        {{"com.apple.mail.PasteboardTypeMessageTransfer"}, true},
        {{"x-Vendor-PROMISED-files"}, true},
        {{"public.url"}, true},
        {{"text/plain"}, true},
        {{"text/x-moz-url"}, true},
        {{"image/png"}, true},
        {{"image/tiff"}, true},
        {{"public.image.custom"}, true},
        {{"Public.Image"}, false},
        {{"image/jpeg"}, false},
        {{"image/heic"}, false},
        {{"application/x-custom"}, false},
    };
    for (const auto &c : cases) {
        QMimeData mime;
        for (const QString &type : c.types)
            mime.setData(type, "x");
        EXPECT_EQ(canResolve(mime), c.expected) << c.types.join(',').toStdString();
    }
    const QStringList readable = readableDraggedTypes();
    EXPECT_TRUE(readable.contains("text/uri-list"));
    EXPECT_EQ(readable.size(), QSet<QString>(readable.begin(), readable.end()).size());
}

TEST(DropImportPasteboardTest, FileURLsKeepDeletedFilesExistingOnesDoNot)
{
    TempTree tree;
    QMimeData mime;
    const QUrl present = QUrl::fromLocalFile(tree.file("here.txt"));
    const QUrl deleted = QUrl::fromLocalFile(tree.path("deleted.txt"));
    mime.setUrls({deleted, QUrl("https://example.org/"), present});
    EXPECT_EQ(fileURLs(mime), QList<QUrl>({deleted, present}));
    EXPECT_EQ(existingFileURLs(mime), QList<QUrl>({present}));
}

TEST(DropImportPasteboardTest, WebURLsComeOnceInOrderOfFirstOccurrence)
{
    QMimeData mime;
    mime.setData("public.url", "https://a.example/");
    mime.setData("text/uri-list", "  # comment\n\n  https://b.example/x\nfile:///etc/passwd\nHTTPS://C.example/\n"
                                  "https://a.example/\nnot a url\n");
    mime.setText(QStringLiteral("https://a.example/"));
    mime.setData("WebURLsWithTitlesPboardType",
                 *PropertyList::serialize(QVariantList{"http://d.example/", "Title"}, PropertyList::Format::Xml));
    EXPECT_EQ(strings(webURLs(mime)),
              QStringList({"https://a.example/", "https://b.example/x", "https://c.example/", "http://d.example/"}));
}

TEST(DropImportPasteboardTest, LinkTitleTriesNameThenTitleListThenMozURL)
{
    QMimeData mime;
    mime.setData("public.url-name", "   ");
    mime.setData("WebURLsWithTitlesPboardType",
                 *PropertyList::serialize(QVariantList{"https://x.example/", "  ", " Title "}, PropertyList::Format::Xml));
    EXPECT_EQ(linkTitle(mime), std::optional<QString>("Title"));
    mime.setData("public.url-name", " Named ");
    EXPECT_EQ(linkTitle(mime), std::optional<QString>("Named"));

    QMimeData moz;
    moz.setData("text/x-moz-url", "https://x.example/\nMoz title");
    EXPECT_EQ(linkTitle(moz), std::optional<QString>("Moz title"));
    QMimeData none;
    none.setData("WebURLsWithTitlesPboardType", "not a property list");
    EXPECT_FALSE(linkTitle(none));
}

TEST(DropImportPasteboardTest, ImageComesFromTheObjectThenPngOrTiffThenJpeg)
{
    QImage red(3, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "JPEG");
    QMimeData mime;
    mime.setData("image/jpeg", jpeg);
    ASSERT_TRUE(image(mime));
    EXPECT_EQ(image(mime)->size(), QSize(3, 3));
    QMimeData empty;
    empty.setData("image/png", "garbage");
    EXPECT_FALSE(image(empty));
}

TEST(DropImportPasteboardTest, DumpListsTypesAndOnlyCountsOfContent)
{
    QMimeData mime;
    mime.setData("public.url", "https://private.example/");
    mime.setData("we\"ird", "");
    testing::internal::CaptureStdout();
    logPasteboardContents(mime, QStringLiteral("stage"));
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(log.contains("[DropDebug] stage\n"));
    EXPECT_TRUE(log.contains("[DropDebug] types=[\"public.url\", \"we\\\"ird\"]"));
    EXPECT_TRUE(log.contains("[DropDebug] fileURLs count=0"));
    EXPECT_TRUE(log.contains("[DropDebug] public.url length=24"));
    EXPECT_FALSE(log.contains("uriList"));
    EXPECT_FALSE(log.contains("private"));
    EXPECT_EQ(debugList({}), QStringLiteral("[]"));
}

} // namespace
