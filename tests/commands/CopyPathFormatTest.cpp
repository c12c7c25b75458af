#include "commands/CopyPathFormat.h"

#include "support/TempTree.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// "/" is labelled "System"; a stick mounted at /media/u/USB is labelled "USB"; /mnt/plain has
// no label.
CopyPathFormatter::Volumes fakeVolumes()
{
    return {[](const QByteArray &path) {
                if (path == "/media/u/USB" || path.startsWith("/media/u/USB/"))
                    return QStringLiteral("USB");
                if (path.startsWith("/mnt/plain"))
                    return QString();
                return QStringLiteral("System");
            },
            [] { return QList<QByteArray>{"/media/u/USB", "/mnt/plain", "/media/u/US"}; }};
}

TEST(CopyPathFormatTest, EachNotationOfAwkwardNames)
{
    struct Case { QByteArray path; CopyPathFormat format; QString expected; };
    const Case cases[] = {
        {"/home/u/my file.txt", CopyPathFormat::posix, "/home/u/my file.txt"},
        {"/home/u/my file.txt/", CopyPathFormat::posix, "/home/u/my file.txt"},
        {"/home/u/my file.txt", CopyPathFormat::windows, "\\home\\u\\my file.txt"},
        {"/home/u/it's \"here\"", CopyPathFormat::shell, "'/home/u/it'\"'\"'s \"here\"'"},
        {"/home/u/two\nlines", CopyPathFormat::shell, "'/home/u/two\nlines'"},
        {"/home/u/my file.txt", CopyPathFormat::url, "file:///home/u/my%20file.txt"},
        {"/home/u/it's \"q\"\n100%", CopyPathFormat::url, "file:///home/u/it's%20%22q%22%0A100%25"},
        {"/home/u/caf\xc3\xa9", CopyPathFormat::url, "file:///home/u/caf%C3%A9"},
        {"/home/u/bad\xff\xfe", CopyPathFormat::url, "file:///home/u/bad%FF%FE"},
        {"/home/u/docs/a.txt", CopyPathFormat::hfs, "System:home:u:docs:a.txt"},
        {"/", CopyPathFormat::hfs, "System:"},
        {"/media/u/USB/photos/p 1.jpg", CopyPathFormat::hfs, "USB:photos:p 1.jpg"},
        {"/media/u/USB", CopyPathFormat::hfs, "USB:"},
        {"/media/u/USB2/x", CopyPathFormat::hfs, "System:media:u:USB2:x"},
        {"/mnt/plain/x", CopyPathFormat::hfs, "/mnt/plain/x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CopyPathFormatter::formattedPath(c.path, c.format, fakeVolumes()), c.expected)
            << c.path.toStdString() << " as " << int(c.format);
}

TEST(CopyPathFormatTest, AURLEndsInASlashOnlyForAnExistingFolder)
{
    TempTree tree;
    const QString folder = tree.folder(QStringLiteral("a folder"));
    const QString file = tree.file(QStringLiteral("a file"));
    const QString url = CopyPathFormatter::formattedPath(QFile::encodeName(folder), CopyPathFormat::url, fakeVolumes());
    EXPECT_TRUE(url.endsWith(QStringLiteral("/a%20folder/"))) << url.toStdString();
    EXPECT_EQ(QUrl(url).isValid(), true);
    EXPECT_FALSE(CopyPathFormatter::formattedPath(QFile::encodeName(file), CopyPathFormat::url, fakeVolumes()).endsWith('/'));
    EXPECT_FALSE(CopyPathFormatter::formattedPath("/no/such/folder", CopyPathFormat::url, fakeVolumes()).endsWith('/'));
}

TEST(CopyPathFormatTest, SeveralPathsAreOneALineInTheirOrder)
{
    EXPECT_EQ(CopyPathFormatter::formattedPaths({"/b", "/a"}, CopyPathFormat::posix, fakeVolumes()), "/b\n/a");
    EXPECT_EQ(CopyPathFormatter::formattedPaths({"/b"}, CopyPathFormat::shell, fakeVolumes()), "'/b'");
}

TEST(CopyPathFormatTest, OnlyTheFiveNumbersAreFormats)
{
    for (int tag : {-1, 5, 10})
        EXPECT_EQ(CopyPathFormatter::fromTag(tag), std::nullopt) << tag;
    for (int tag = 0; tag < 5; ++tag)
        EXPECT_EQ(CopyPathFormatter::fromTag(tag), CopyPathFormat(tag));
    EXPECT_EQ(CopyPathFormatter::allFormats().size(), 5);
}

} // namespace
