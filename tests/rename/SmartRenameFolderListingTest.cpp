#include "rename/SmartRenameFolderListing.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(SmartRenameFolderListingTest, AnEntryAppearingLaterIsSeen)
{
    TempTree tree;
    tree.file("a/one.txt");
    tree.file("b/two.txt");
    const QByteArray a = QFile::encodeName(tree.path("a"));
    const QByteArray b = QFile::encodeName(tree.path("b"));
    SmartRenameFolderListing listing({a, b, a});
    EXPECT_FALSE(listing.isComplete());
    listing.start();
    ASSERT_TRUE(waitUntil([&] { return listing.isComplete(); }));
    EXPECT_EQ(listing.entries().value(a), QSet<QByteArray>{"one.txt"});
    EXPECT_EQ(listing.entries().value(b), QSet<QByteArray>{"two.txt"});

    tree.file("a/late.txt");
    ASSERT_TRUE(waitUntil([&] { return listing.entries().value(a).contains("late.txt"); }));
    EXPECT_EQ(listing.entries().value(b), QSet<QByteArray>{"two.txt"});
}

TEST(SmartRenameFolderListingTest, AnOvertakenReadIsDropped)
{
    TempTree tree;
    tree.file("a/one.txt");
    const QByteArray a = QFile::encodeName(tree.path("a"));
    QList<std::function<void()>> reads;
    SmartRenameFolderListing listing({a}, [&reads](std::function<void()> work) { reads.append(std::move(work)); });
    listing.start();
    tree.file("a/two.txt");
    ASSERT_TRUE(waitUntil([&] { return reads.size() == 2; })) << "the watcher did not report the new file";

    reads[1]();
    drainEvents();
    ASSERT_TRUE(QFile::remove(tree.path("a/two.txt")));
    reads[0](); // reads the folder without two.txt, but was started first
    drainEvents();
    EXPECT_EQ(listing.entries().value(a), (QSet<QByteArray>{"one.txt", "two.txt"}));
}

TEST(SmartRenameFolderListingTest, AFolderThatCannotBeReadCountsAsReadAndEmpty)
{
    SmartRenameFolderListing listing({"/nonexistent/vellumarch/folder"});
    listing.start();
    ASSERT_TRUE(waitUntil([&] { return listing.isComplete(); }));
    EXPECT_TRUE(listing.entries().value("/nonexistent/vellumarch/folder").isEmpty());
}

} // namespace
