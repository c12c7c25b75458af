#include "platform/FilePath.h"
#include "platform/PathList.h"

#include <gtest/gtest.h>

namespace {

TEST(PathListTest, GivesBackEveryPathAndUrlAsItWasGiven)
{
    const QList<QByteArray> paths{"/home/u/many/a.txt", "/home/u/many/b.txt", "/home/u/other/c", "/", "/top",
                                  "/home/u/many/trailing/", "relative/name", "name-alone", QByteArray("/home/u/\xff\xfe", 10),
                                  "", "/home/u/many/d.txt"};
    PathList list;
    for (const QByteArray &path : paths)
        list.append(path);
    ASSERT_EQ(list.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(list.at(i), paths[i]) << i;
    EXPECT_EQ(list.at(-1), QByteArray());
    EXPECT_EQ(list.at(paths.size()), QByteArray());

    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/home/u/many/a b.txt")),
                           QUrl::fromLocalFile(QStringLiteral("/home/u/many/\u00e9t\u00e9")),
                           QUrl(QStringLiteral("https://example.com/x?y=1")), QUrl::fromLocalFile(QStringLiteral("/x"))};
    const PathList fromUrls = PathList::fromUrls(urls);
    EXPECT_EQ(fromUrls.urls(), urls);
    EXPECT_EQ(fromUrls.at(0), QByteArray("/home/u/many/a b.txt"));
    EXPECT_EQ(fromUrls, PathList::fromUrls(urls));
    EXPECT_FALSE(fromUrls == PathList::fromUrls(urls.mid(1)));
}

} // namespace
