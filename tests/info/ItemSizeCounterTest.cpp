#include "info/ItemSizeCounter.h"

#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ItemSizeCounterTest, FoldersAreAddedUpWithHiddenEntriesAndWithoutFollowingLinks)
{
    TempTree tree;
    tree.file(QStringLiteral("a/one"), QByteArray(100, 'x'));
    tree.file(QStringLiteral("a/.hidden"), QByteArray(20, 'x'));
    tree.file(QStringLiteral("a/deep/two"), QByteArray(3, 'x'));
    tree.file(QStringLiteral("outside/big"), QByteArray(5000, 'x'));
    tree.symlink(QStringLiteral("a/link"), tree.path(QStringLiteral("outside")));
    const QByteArray link = QFile::encodeName(tree.path(QStringLiteral("a/link")));
    const qint64 linkSize = QFile::symLinkTarget(QFile::decodeName(link)).toUtf8().size();

    const ItemSizeCounter::Totals totals =
        ItemSizeCounter::count({QFile::encodeName(tree.path(QStringLiteral("a")))}, CancelToken());
    EXPECT_TRUE(totals.complete);
    EXPECT_EQ(totals.bytes, 100 + 20 + 3 + linkSize);
    EXPECT_EQ(totals.entries, 5); // one, .hidden, deep, two, link

    const ItemSizeCounter::Totals two = ItemSizeCounter::count(
        {QFile::encodeName(tree.path(QStringLiteral("a/one"))), QFile::encodeName(tree.path(QStringLiteral("missing")))},
        CancelToken());
    EXPECT_EQ(two.bytes, 100);
    EXPECT_EQ(two.entries, 0);
}

TEST(ItemSizeCounterTest, ACancelledCountSaysSo)
{
    TempTree tree;
    tree.file(QStringLiteral("a/one"), "x");
    CancelToken cancel;
    cancel.cancel();
    EXPECT_FALSE(ItemSizeCounter::count({QFile::encodeName(tree.path(QStringLiteral("a")))}, cancel).complete);
}

} // namespace
