#include "ManagerFixture.h"

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"

namespace {

class ClipboardTest : public ManagerFixture
{
protected:
    ClipboardTest()
    {
        NotificationCenter::shared().addObserver(AppNotification::cutStateChanged, &context,
                                                 [this](const Notification &) { ++cutStateChanges; });
    }
    QObject context;
    int cutStateChanges = 0;
};

TEST_F(ClipboardTest, CutStateIsAnnouncedOnlyWhenItChanges)
{
    manager.copyToClipboard({url(QStringLiteral("a"))});
    EXPECT_EQ(cutStateChanges, 0);
    manager.cutToClipboard(urls({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(cutStateChanges, 1);
    EXPECT_TRUE(clipboard->isCut());
    manager.copyToClipboard(urls({QStringLiteral("d"), QStringLiteral("e")}));
    EXPECT_EQ(cutStateChanges, 2);
    manager.copyToClipboard(urls({QStringLiteral("d")}));
    EXPECT_EQ(cutStateChanges, 2);
}

TEST_F(ClipboardTest, PasteOfACutMovesOnceThenCopiesNoMore)
{
    tree.file(QStringLiteral("src/a"), "a");
    tree.folder(QStringLiteral("one"));
    tree.folder(QStringLiteral("two"));
    manager.cutToClipboard(urls({QStringLiteral("src/a")}));
    Completion first;
    manager.pasteItems(url(QStringLiteral("one")), recorder(first));
    ASSERT_TRUE(waitUntil([&] { return first.called; }));
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.urls, urls({QStringLiteral("one/a")}));
    EXPECT_TRUE(manager.clipboardURLs().isEmpty());
    EXPECT_EQ(manager.clipboardOperation(), FileOperationManager::ClipboardOperation::copy);
    EXPECT_EQ(cutStateChanges, 2);

    // The clipboard still names the old place, where nothing is any more: nothing moves again.
    Completion second;
    manager.pasteItems(url(QStringLiteral("two")), recorder(second));
    ASSERT_TRUE(waitUntil([&] { return second.called; }));
    EXPECT_FALSE(second.success);
    EXPECT_EQ(tree.read(QStringLiteral("one/a")), "a");
    EXPECT_FALSE(tree.exists(QStringLiteral("two/a")));
}

TEST_F(ClipboardTest, PasteTakesLocalFilesOnlyAndReportsWhenThereIsNothing)
{
    tree.folder(QStringLiteral("dst"));
    Completion done;
    manager.pasteItems(url(QStringLiteral("dst")), recorder(done));
    EXPECT_TRUE(done.called);
    EXPECT_FALSE(done.success);
    EXPECT_FALSE(manager.hasItemsToPaste());

    clipboard->replaceContents({QUrl(QStringLiteral("https://example.org/a"))});
    EXPECT_FALSE(manager.hasItemsToPaste());
    clipboard->replaceContents({url(QStringLiteral("x"))});
    EXPECT_TRUE(manager.hasItemsToPaste());
    // What this manager copied stays pasteable when the system clipboard moves on to text.
    manager.copyToClipboard({url(QStringLiteral("x"))});
    clipboard->replaceContents({QUrl(QStringLiteral("https://example.org/a"))});
    EXPECT_TRUE(manager.hasItemsToPaste());
}

TEST_F(ClipboardTest, AnotherApplicationsFilesAreCopiedAndTheCutStaysPending)
{
    tree.file(QStringLiteral("cut/a"), "a");
    tree.file(QStringLiteral("other/b"), "b");
    tree.folder(QStringLiteral("dst"));
    manager.cutToClipboard(urls({QStringLiteral("cut/a")}));
    clipboard->replaceContents(urls({QStringLiteral("other/b")}));
    Completion done;
    manager.pasteItems(url(QStringLiteral("dst")), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_EQ(tree.read(QStringLiteral("other/b")), "b");
    EXPECT_EQ(tree.read(QStringLiteral("dst/b")), "b");
    EXPECT_EQ(manager.clipboardOperation(), FileOperationManager::ClipboardOperation::cut);
    EXPECT_EQ(manager.clipboardURLs(), urls({QStringLiteral("cut/a")}));
}

} // namespace
