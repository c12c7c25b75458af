#include "ManagerFixture.h"

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"

#include <QDir>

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

// A cut made while the paste of an earlier cut still moves stays a cut once that move ends: the
// next paste moves it.
TEST_F(ClipboardTest, ACutMadeWhileAnotherMoveRunsStaysACut)
{
    tree.file(QStringLiteral("src/a"), "a");
    tree.file(QStringLiteral("src/b"), "b");
    tree.folder(QStringLiteral("one"));
    tree.folder(QStringLiteral("two"));
    manager.cutToClipboard(urls({QStringLiteral("src/a")}));
    Completion first;
    manager.pasteItems(url(QStringLiteral("one")), recorder(first));
    ASSERT_FALSE(first.called) << "the move of a ends on the main queue, after b is cut";
    manager.cutToClipboard(urls({QStringLiteral("src/b")}));
    ASSERT_TRUE(waitUntil([&] { return first.called; }));
    EXPECT_TRUE(first.success);
    EXPECT_EQ(manager.clipboardURLs(), urls({QStringLiteral("src/b")}));
    EXPECT_EQ(manager.clipboardOperation(), FileOperationManager::ClipboardOperation::cut);

    Completion second;
    manager.pasteItems(url(QStringLiteral("two")), recorder(second));
    ASSERT_TRUE(waitUntil([&] { return second.called; }));
    EXPECT_TRUE(second.success);
    EXPECT_EQ(tree.read(QStringLiteral("two/b")), "b");
    EXPECT_FALSE(tree.exists(QStringLiteral("src/b"))) << "b was moved, not copied";
    EXPECT_TRUE(manager.clipboardURLs().isEmpty());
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
}

// Items copied or cut here are pasted only while the clipboard still holds them. Once another
// program has put something else there (text, a web address, nothing at all), Paste finds
// nothing: the old items are never pasted in its place, a pending cut ends, and its items are
// drawn normally again.
TEST_F(ClipboardTest, ItemsAreForgottenOnceAnotherProgramWritesTheClipboard)
{
    struct Case
    {
        const char *name;
        bool cut;
        QList<QUrl> written;
    };
    const QList<Case> cases{
        {"copy, then text", false, {}},
        {"cut, then text", true, {}},
        {"copy, then a web address", false, {QUrl(QStringLiteral("https://example.org/a"))}},
        {"cut, then a web address", true, {QUrl(QStringLiteral("https://example.org/a"))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        tree.file(folder + QStringLiteral("/src/a"), "a");
        tree.folder(folder + QStringLiteral("/dst"));
        if (c.cut)
            manager.cutToClipboard(urls({folder + QStringLiteral("/src/a")}));
        else
            manager.copyToClipboard(urls({folder + QStringLiteral("/src/a")}));
        EXPECT_TRUE(manager.hasItemsToPaste());
        const int changesBefore = cutStateChanges;

        clipboard->replaceContents(c.written);
        EXPECT_FALSE(manager.hasItemsToPaste());
        EXPECT_TRUE(manager.clipboardURLs().isEmpty());
        EXPECT_EQ(manager.clipboardOperation(), FileOperationManager::ClipboardOperation::copy);
        EXPECT_EQ(cutStateChanges, changesBefore + (c.cut ? 1 : 0));

        Completion done;
        manager.pasteItems(url(folder + QStringLiteral("/dst")), recorder(done));
        EXPECT_TRUE(done.called);
        EXPECT_FALSE(done.success);
        drainEvents();
        EXPECT_EQ(tree.read(folder + QStringLiteral("/src/a")), "a");
        EXPECT_TRUE(QDir(tree.path(folder + QStringLiteral("/dst"))).isEmpty());
    }
}

// Another program's files are what Paste copies; the cut made here before has ended.
TEST_F(ClipboardTest, AnotherApplicationsFilesAreCopiedAndTheCutEnds)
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
    EXPECT_EQ(tree.read(QStringLiteral("cut/a")), "a");
    EXPECT_EQ(manager.clipboardOperation(), FileOperationManager::ClipboardOperation::copy);
    EXPECT_TRUE(manager.clipboardURLs().isEmpty());
    EXPECT_EQ(cutStateChanges, 2);
}

} // namespace
