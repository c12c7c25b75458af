#include "info/ui/FileInfoWindowController.h"

#include "platform/ByteCountText.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

class FileInfoWindowTest : public testing::Test
{
protected:
    TempTree tree;

    void TearDown() override
    {
        for (FileInfoWindowController *window : FileInfoWindowController::openWindows())
            window->close();
        drainEvents();
    }

    static QStringList labelTexts(QWidget *window)
    {
        QStringList texts;
        for (QLabel *label : window->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }
};

TEST_F(FileInfoWindowTest, OneWindowPerItemOrOneSummary)
{
    const QUrl a = QUrl::fromLocalFile(tree.file(QStringLiteral("a.txt"), QByteArray(1500, 'x')));
    const QUrl b = QUrl::fromLocalFile(tree.file(QStringLiteral("b.txt"), "x"));
    const QUrl folder = QUrl::fromLocalFile(tree.folder(QStringLiteral("f")));

    FileInfoWindowController::showWindows({}, false);
    EXPECT_TRUE(FileInfoWindowController::openWindows().isEmpty());

    FileInfoWindowController::showWindows({a, b, folder}, false);
    ASSERT_EQ(FileInfoWindowController::openWindows().size(), 3);
    FileInfoWindowController *first = FileInfoWindowController::openWindows().first();
    EXPECT_EQ(first->urls(), QList<QUrl>{a});
    EXPECT_FALSE(first->isSummary());
    EXPECT_EQ(first->sizeText(), ByteCountText::file(1500));
    EXPECT_TRUE(labelTexts(first).contains(QStringLiteral("a.txt")));

    FileInfoWindowController::showWindows({a, b}, true);
    ASSERT_EQ(FileInfoWindowController::openWindows().size(), 4);
    FileInfoWindowController *summary = FileInfoWindowController::openWindows().last();
    EXPECT_TRUE(summary->isSummary());
    EXPECT_EQ(summary->urls(), (QList<QUrl>{a, b}));
    ASSERT_TRUE(waitUntil([&] { return !summary->isCalculating(); }));
    EXPECT_EQ(summary->sizeText(), ByteCountText::file(1501));

    first->close();
    drainEvents();
    EXPECT_EQ(FileInfoWindowController::openWindows().size(), 3);
}

TEST_F(FileInfoWindowTest, AFoldersSizeArrivesFromAWorkerAndAClosedWindowDropsIt)
{
    tree.file(QStringLiteral("f/one"), QByteArray(2000, 'x'));
    tree.file(QStringLiteral("f/sub/two"), QByteArray(500, 'x'));
    FileInfoWindowController::showWindows({QUrl::fromLocalFile(tree.path(QStringLiteral("f")))}, false);
    FileInfoWindowController *window = FileInfoWindowController::openWindows().constFirst();
    ASSERT_TRUE(waitUntil([&] { return !window->isCalculating(); }));
    EXPECT_TRUE(window->sizeText().startsWith(ByteCountText::file(2500)));

    // Closed at once: the walk is cancelled and nothing touches the window afterwards.
    FileInfoWindowController::showWindows({QUrl::fromLocalFile(tree.path(QStringLiteral("f")))}, false);
    FileInfoWindowController::openWindows().constLast()->close();
    drainEvents();
    EXPECT_EQ(FileInfoWindowController::openWindows().size(), 1);
}

} // namespace
