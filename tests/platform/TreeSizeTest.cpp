#include "platform/TreeSize.h"

#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class TreeSizeTest : public testing::Test
{
protected:
    TempTree tree;
    qint64 linkSize = 0;

    void SetUp() override
    {
        tree.file(QStringLiteral("a/one"), QByteArray(100, 'x'));
        tree.file(QStringLiteral("a/.dot"), QByteArray(20, 'x'));
        tree.file(QStringLiteral("a/listed"), QByteArray(7, 'x'));
        tree.file(QStringLiteral("a/.hidden"), "listed\n");
        tree.file(QStringLiteral("a/deep/two"), QByteArray(3, 'x'));
        tree.file(QStringLiteral("a/.dotfolder/four"), QByteArray(4000, 'x'));
        tree.file(QStringLiteral("a/Thing.app/inside"), QByteArray(50, 'x'));
        tree.file(QStringLiteral("outside/big"), QByteArray(5000, 'x'));
        tree.symlink(QStringLiteral("a/link"), tree.path(QStringLiteral("outside")));
        linkSize = tree.path(QStringLiteral("outside")).toUtf8().size();
    }

    QByteArray path(const QString &relative) const { return QFile::encodeName(tree.path(relative)); }
};

TEST_F(TreeSizeTest, FoldersAreAddedUpAsTheRulesSayAndLinksAreNeverFollowed)
{
    const qint64 hiddenFile = 7 + 7; // "listed" and the ".hidden" file itself
    struct Case
    {
        const char *name;
        TreeSize::Rules rules;
        qint64 bytes;
        qint64 entries;
    };
    TreeSize::Rules links;
    links.countLinks = true;
    TreeSize::Rules visible;
    visible.skipHidden = true;
    TreeSize::Rules visibleAndDot = visible;
    visibleAndDot.countsHiddenFile = [](const QByteArray &name) { return name == ".dot" || name == ".dotfolder"; };
    TreeSize::Rules noPackages;
    noPackages.entersFolder = [](const QByteArray &name) { return !name.endsWith(".app"); };
    const Case cases[] = {
        // one .dot listed .hidden deep two .dotfolder four Thing.app inside link
        {"everything, links as nothing", {}, 100 + 20 + hiddenFile + 3 + 4000 + 50, 11},
        {"links as themselves", links, 100 + 20 + hiddenFile + 3 + 4000 + 50 + linkSize, 11},
        // one deep two Thing.app inside link
        {"hidden entries left out with what is below them", visible, 100 + 3 + 50, 6},
        {"a hidden file kept, never a hidden folder", visibleAndDot, 100 + 20 + 3 + 50, 7},
        {"a folder not entered counts as an entry only", noPackages, 100 + 20 + hiddenFile + 3 + 4000, 10},
    };
    for (const Case &c : cases) {
        const TreeSize::Totals totals = TreeSize::below(path(QStringLiteral("a")), c.rules);
        EXPECT_TRUE(totals.complete) << c.name;
        EXPECT_EQ(totals.bytes, c.bytes) << c.name;
        EXPECT_EQ(totals.entries, c.entries) << c.name;
        const TreeSize::Totals asItem = TreeSize::ofItems({path(QStringLiteral("a"))}, c.rules);
        EXPECT_EQ(asItem.bytes, c.bytes) << c.name;
        EXPECT_EQ(asItem.entries, c.entries) << c.name;
    }
}

TEST_F(TreeSizeTest, ItemsCountAsThemselves)
{
    TreeSize::Rules links;
    links.countLinks = true;
    const TreeSize::Totals items = TreeSize::ofItems(
        {path(QStringLiteral("a/one")), path(QStringLiteral("missing")), path(QStringLiteral("a/link"))}, links);
    EXPECT_EQ(items.bytes, 100 + linkSize);
    EXPECT_EQ(items.entries, 0);
    // A link to a folder is not a folder: nothing below it counts, and a hidden item given
    // directly counts whatever the hidden rule says.
    TreeSize::Rules visible;
    visible.skipHidden = true;
    EXPECT_EQ(TreeSize::below(path(QStringLiteral("a/link"))).bytes, 0);
    EXPECT_EQ(TreeSize::ofItems({path(QStringLiteral("a/link")), path(QStringLiteral("a/.dot"))}, visible).bytes, 20);
    EXPECT_EQ(TreeSize::below(path(QStringLiteral("a/one"))).bytes, 0);
}

TEST_F(TreeSizeTest, AFolderThatCannotBeReadCountsNothingAndTheRestCounts)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    ASSERT_TRUE(QFile::setPermissions(tree.path(QStringLiteral("a/deep")), QFileDevice::WriteOwner));
    const TreeSize::Totals totals = TreeSize::below(path(QStringLiteral("a")));
    ASSERT_TRUE(QFile::setPermissions(tree.path(QStringLiteral("a/deep")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(totals.bytes, 100 + 20 + 7 + 7 + 4000 + 50);
    EXPECT_EQ(totals.entries, 10) << "the folder itself is an entry";
    EXPECT_TRUE(totals.complete);
}

TEST_F(TreeSizeTest, ACancelledCountSaysSo)
{
    TreeSize::Rules rules;
    rules.cancel.cancel();
    EXPECT_FALSE(TreeSize::below(path(QStringLiteral("a")), rules).complete);
    EXPECT_FALSE(TreeSize::ofItems({path(QStringLiteral("a"))}, rules).complete);
}

} // namespace
