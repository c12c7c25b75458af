#include "fileops/NameConflicts.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

TEST(NameConflictsTest, UniqueNamesNumberBeforeTheExtension)
{
    TempTree tree;
    struct Case { QStringList taken; QString wanted; QString expected; };
    const QList<Case> cases = {
        {{}, QStringLiteral("Report.pdf"), QStringLiteral("Report.pdf")},
        {{QStringLiteral("Report.pdf")}, QStringLiteral("Report.pdf"), QStringLiteral("Report 1.pdf")},
        {{QStringLiteral("Report.pdf"), QStringLiteral("Report 1.pdf")}, QStringLiteral("Report.pdf"), QStringLiteral("Report 2.pdf")},
        {{QStringLiteral("archive.tar.gz")}, QStringLiteral("archive.tar.gz"), QStringLiteral("archive.tar 1.gz")},
        {{QStringLiteral("Makefile")}, QStringLiteral("Makefile"), QStringLiteral("Makefile 1")},
        {{QStringLiteral(".profile")}, QStringLiteral(".profile"), QStringLiteral(".profile 1")},
        {{QStringLiteral("Photos/")}, QStringLiteral("Photos"), QStringLiteral("Photos 1")},
    };
    int round = 0;
    for (const Case &c : cases) {
        const QString folder = QStringLiteral("r%1/").arg(round++);
        tree.folder(folder);
        for (const QString &name : c.taken)
            name.endsWith(QLatin1Char('/')) ? (void)tree.folder(folder + name) : (void)tree.file(folder + name, "x");
        const QUrl result = NameConflicts::uniqueDestinationURL(QUrl::fromLocalFile(tree.path(folder + c.wanted)));
        EXPECT_EQ(result.toLocalFile(), tree.path(folder + c.expected)) << c.wanted.toStdString();
    }
}

TEST(NameConflictsTest, ADanglingLinkOccupiesItsName)
{
    TempTree tree;
    tree.symlink(QStringLiteral("notes.txt"), QStringLiteral("missing-target"));
    EXPECT_EQ(NameConflicts::uniqueDestinationURL(QUrl::fromLocalFile(tree.path(QStringLiteral("notes.txt")))).toLocalFile(),
              tree.path(QStringLiteral("notes 1.txt")));
}

TEST(NameConflictsTest, ConflictsInSourceOrderWithTheFolderFlagOfTheSource)
{
    TempTree tree;
    const QUrl a = QUrl::fromLocalFile(tree.file(QStringLiteral("src/a.txt"), "a"));
    const QUrl b = QUrl::fromLocalFile(tree.file(QStringLiteral("src/b.txt"), "b"));
    const QUrl photos = QUrl::fromLocalFile(tree.folder(QStringLiteral("src/Photos")));
    const QUrl inside = QUrl::fromLocalFile(tree.file(QStringLiteral("dst/c.txt"), "c"));
    tree.file(QStringLiteral("dst/Photos"), "a file where the folder would go");
    tree.file(QStringLiteral("dst/a.txt"), "existing");
    const QUrl destination = QUrl::fromLocalFile(tree.path(QStringLiteral("dst")));

    const QList<ConflictInfo> conflicts = NameConflicts::findConflicts({photos, a, b, inside}, destination);
    ASSERT_EQ(conflicts.size(), 3);
    EXPECT_EQ(conflicts[0], (ConflictInfo{photos, QUrl::fromLocalFile(tree.path(QStringLiteral("dst/Photos"))), true}));
    EXPECT_EQ(conflicts[1], (ConflictInfo{a, QUrl::fromLocalFile(tree.path(QStringLiteral("dst/a.txt"))), false}));
    EXPECT_EQ(conflicts[2], (ConflictInfo{inside, inside, false})) << "an item in the destination collides with itself";
}

} // namespace
