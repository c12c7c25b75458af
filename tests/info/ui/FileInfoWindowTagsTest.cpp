// The Get Info and summary windows with their tag sections, in the light and the dark palette.
// Written as PNGs for a person to look at when VELLUMARCH_SNAPSHOT_DIR is set.
#include "info/FileInfoPanelViewModel.h"
#include "info/ui/FileInfoTagSectionView.h"
#include "info/ui/FileInfoWindowController.h"
#include "info/ui/TagColorBallButton.h"

#include "model/ui/ApplicationAppearance.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/ui/Snapshot.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"
#include "tags/ui/TagPillWrapView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace {

class FileInfoWindowTagsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QByteArray probe = QFile::encodeName(tree.file(QStringLiteral(".probe")));
        if (::setxattr(probe.constData(), "user.vellumarch.probe", "1", 1, 0) != 0 && errno == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
        QApplication::setStyle(QStringLiteral("fusion"));
        UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
    }

    void TearDown() override
    {
        for (FileInfoWindowController *window : FileInfoWindowController::openWindows())
            window->close();
        drainEvents();
    }

    QUrl tagged(const QString &name, const QStringList &tags)
    {
        const QString path = tree.file(name, "some text");
        if (!tags.isEmpty()) {
            EXPECT_EQ(TagAttribute::write(QFile::encodeName(path), tags), 0);
        }
        return QUrl::fromLocalFile(path);
    }

    TempTree tree;
};

TEST_F(FileInfoWindowTagsTest, EveryWindowHasItsOwnTagSection)
{
    const QUrl first = tagged("Quarterly report.txt", {"Red", "Project Atlas", "Home"});
    const QUrl second = tagged("Budget.txt", {"Red", "project atlas"});
    FileInfoWindowController::showWindows({first, second}, false);
    FileInfoWindowController::showWindows({first, second}, true);
    const QList<FileInfoWindowController *> windows = FileInfoWindowController::openWindows();
    ASSERT_EQ(windows.size(), 3);
    for (FileInfoWindowController *window : windows) {
        ASSERT_NE(window->tagSection(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return window->panelModel()->hasLoaded(); }));
    }
    EXPECT_EQ(windows.at(0)->tagSection()->pillsView()->tagNames(), (QStringList{"Project Atlas", "Home"}));
    EXPECT_EQ(windows.at(2)->tagSection()->pillsView()->tagNames(), QStringList{"Project Atlas"});

    // A ball in the summary window tags both files; the single windows follow.
    TagColorBallButton *blue = nullptr;
    for (TagColorBallButton *ball : windows.at(2)->tagSection()->colorBalls()) {
        if (ball->color() == TagColor::Blue)
            blue = ball;
    }
    ASSERT_NE(blue, nullptr);
    QTest::mouseClick(blue, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return windows.at(0)->panelModel()->tagState().colorsOnEveryItem.contains(TagColor::Blue) &&
               windows.at(1)->panelModel()->tagState().colorsOnEveryItem.contains(TagColor::Blue);
    }));
    EXPECT_TRUE(TagManager::shared().tagNames(second).contains(QStringLiteral("Blue")));
}

// A summary whose items share no named tag says so, rather than "No tags" while one of them has
// some; its title counts the items instead of naming the menu command.
TEST_F(FileInfoWindowTagsTest, ASummaryTellsNoTagsFromNoneInCommon)
{
    const struct
    {
        QStringList firstTags;
        const char *label;
    } cases[] = {{{"Project Atlas"}, "info.tags.noneInCommon"}, {{}, "info.tags.none"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QUrl first = tagged(QStringLiteral("first %1.txt").arg(c.firstTags.size()), c.firstTags);
        const QUrl second = tagged(QStringLiteral("second %1.txt").arg(c.firstTags.size()), {});
        FileInfoWindowController::showWindows({first, second}, true);
        FileInfoWindowController *summary = FileInfoWindowController::openWindows().constLast();
        ASSERT_TRUE(waitUntil([&] { return summary->panelModel()->hasLoaded(); }));
        EXPECT_TRUE(summary->tagSection()->noTagsLabel()->isVisibleTo(summary));
        EXPECT_EQ(summary->tagSection()->noTagsLabel()->text(), L10n::text(QString::fromLatin1(c.label)));
        EXPECT_EQ(summary->windowTitle(), L10n::format(QStringLiteral("info.summaryTitleFormat"), {"2"}));
        summary->close();
        drainEvents();
    }
}

// Info windows open whole on the screen of the window they came from, cascading from it, even
// from a window in the screen's far corner; hundreds of tags scroll instead of stretching one.
TEST_F(FileInfoWindowTagsTest, WindowsStayOnTheScreenAndManyTagsScroll)
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("t%1").arg(i);
    const QList<QUrl> urls{tagged("many.txt", many), tagged("b.txt", {}), tagged("c.txt", {})};
    QWidget anchor;
    anchor.resize(400, 300);
    const QRect available = anchor.screen()->availableGeometry();
    anchor.move(available.bottomRight() - QPoint(200, 150));
    anchor.show();
    anchor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anchor));

    FileInfoWindowController::showWindows(urls, false);
    const QList<FileInfoWindowController *> windows = FileInfoWindowController::openWindows();
    ASSERT_EQ(windows.size(), 3);
    ASSERT_TRUE(waitUntil([&] { return windows.first()->panelModel()->hasLoaded(); }));
    drainEvents();
    QSet<QPoint> corners;
    for (FileInfoWindowController *window : windows) {
        EXPECT_TRUE(available.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
        corners.insert(window->pos());
    }
    EXPECT_EQ(corners.size(), 3) << "each window a step further";
    EXPECT_EQ(windows.first()->tagSection()->pillsScroller()->height(), FileInfoTagSectionView::pillsMaximumHeight);
    EXPECT_LE(windows.first()->height(), available.height());
}

TEST_F(FileInfoWindowTagsTest, WindowsInBothPalettes)
{
    const QUrl first = tagged("Quarterly report.txt", {"Red", "Blue", "Project Atlas", "Home", "Invoices 2024"});
    const QUrl second = tagged("Budget.txt", {"Red", "project atlas", "Home"});
    for (const auto &[suffix, palette] : {std::pair{QStringLiteral("light"), ApplicationAppearance::lightPalette()},
                                          std::pair{QStringLiteral("dark"), ApplicationAppearance::darkPalette()}}) {
        QApplication::setPalette(palette);
        FileInfoWindowController::showWindows({first}, false);
        FileInfoWindowController::showWindows({first, second}, true);
        const QList<FileInfoWindowController *> windows = FileInfoWindowController::openWindows();
        ASSERT_EQ(windows.size(), 2);
        for (FileInfoWindowController *window : windows)
            ASSERT_TRUE(waitUntil([&] { return window->panelModel()->hasLoaded() && !window->isCalculating(); }));
        drainEvents();
        snapshotWidget(windows.at(0), "info-window-" + suffix);
        snapshotWidget(windows.at(1), "info-summary-" + suffix);
        for (FileInfoWindowController *window : windows)
            window->close();
        drainEvents();
    }
}

} // namespace
