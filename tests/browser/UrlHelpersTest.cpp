#include "browser/UrlHelpers.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Trash.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

TEST(UrlHelpersTest, DisplayNameIsTheLastComponentOrTheRoot)
{
    EXPECT_EQ(urlDisplayName(fileUrl("/")), "/");
    EXPECT_EQ(urlDisplayName(fileUrl("/tmp/folder/")), "folder");
    EXPECT_EQ(urlDisplayName(fileUrl("/tmp/report.pdf")), "report.pdf");
    EXPECT_EQ(urlDisplayName(fileUrl("/tmp/with space%25.txt")), "with space%25.txt");
    // The Trash is headed with its name, not its "files" folder; another "files" keeps its own.
    EXPECT_EQ(urlDisplayName(fileUrl(Trash::homeFilesFolder())), L10n::text("sidebar.system.trash"));
    EXPECT_EQ(urlDisplayName(fileUrl(Trash::homeFilesFolder() + "/")), L10n::text("sidebar.system.trash"));
    EXPECT_EQ(urlDisplayName(fileUrl(Trash::homeFilesFolder() + "/.")), L10n::text("sidebar.system.trash"));
    EXPECT_EQ(urlDisplayName(fileUrl(Trash::homeFilesFolder() + "/item/..")), L10n::text("sidebar.system.trash"));
    EXPECT_EQ(urlDisplayName(fileUrl("/tmp/files")), "files");
}

TEST(UrlHelpersTest, NormalizedPathTreatsSpellingsOfOnePlaceAlike)
{
    const QString expected = "/home/user/Documents";
    for (const QString &spelling : {QString("/home/user/Documents/"), QString("/home/user/./Documents"),
                                    QString("/home/user/Music/../Documents"),
                                    QString("/home/user/Documents//")}) {
        EXPECT_EQ(normalizedURLPath(fileUrl(spelling)), expected) << spelling.toStdString();
    }
    EXPECT_EQ(normalizedURLPath(fileUrl("/")), "/");
    EXPECT_EQ(normalizedURLPath(FilePath::toUrl("///")), "/");
}

TEST(UrlHelpersTest, NormalizedPathKeepsDifferentNonUtf8NamesApart)
{
    // Names a text conversion confuses: stray bytes, their percent-encoded spellings (also of
    // "%" itself) and the replacement character (EF BF BD) that decoding puts in their place.
    const QList<QByteArray> paths{"/tmp/name\xff", "/tmp/name\xfe", "/tmp/name%FF", "/tmp/name%ff",
                                  "/tmp/name\xef\xbf\xbd", "/tmp/name%", "/tmp/name%25", "/tmp/name%2525",
                                  "/tmp/name%\xff", "/tmp/name%25\xff"};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        for (qsizetype j = i + 1; j < paths.size(); ++j) {
            EXPECT_NE(normalizedURLPath(FilePath::toUrl(paths[i])), normalizedURLPath(FilePath::toUrl(paths[j])))
                << paths[i].toPercentEncoding().constData() << " and " << paths[j].toPercentEncoding().constData();
            EXPECT_NE(FilePath::comparableText(paths[i]), FilePath::comparableText(paths[j]));
        }
    }
}

TEST(UrlHelpersTest, DisplayLocationPathAbbreviatesTheHomeFolderOnly)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(displayLocationPath(fileUrl(home), true), "~");
    EXPECT_EQ(displayLocationPath(fileUrl(home + "/Projects/Vellumarch"), true), "~/Projects/Vellumarch");
    EXPECT_EQ(displayLocationPath(fileUrl(home + "/Projects/"), true), "~/Projects");
    EXPECT_EQ(displayLocationPath(fileUrl("/"), true), "/");
    EXPECT_EQ(displayLocationPath(fileUrl("/usr/share"), true), "/usr/share");
    // A sibling whose name merely begins with the home folder's name lies outside it.
    const QString sibling = home + "2/inner";
    EXPECT_EQ(displayLocationPath(fileUrl(sibling), true), sibling);
    EXPECT_EQ(displayLocationPath(fileUrl(home + "/Projects"), false), home + "/Projects");
}

} // namespace
