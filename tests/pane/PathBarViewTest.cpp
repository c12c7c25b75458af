#include "pane/PathBarView.h"
#include "pane/PathBarViewDelegate.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class RecordingPathBarDelegate : public PathBarViewDelegate
{
public:
    QList<QUrl> selected;
    QList<QUrl> menus;
    void pathBarDidSelectURL(const QUrl &folder) override { selected << folder; }
    QMenu *makePathBarFolderMenu(const QUrl &folder) override
    {
        menus << folder;
        return new QMenu;
    }
};

class PathBarViewTest : public ::testing::Test
{
protected:
    PathBarViewTest()
    {
        bar.setDelegate(&delegate);
        bar.menuRunner = [](QMenu &, const QPoint &) {};
        bar.resize(400, 24);
        bar.show();
    }
    void showFolder(const QUrl &url)
    {
        bar.setCurrentURL(url);
        bar.updatePathComponents();
        QApplication::processEvents();
    }
    QStringList titles() const
    {
        QStringList result;
        for (QToolButton *button : bar.pathButtons())
            result << button->text();
        return result;
    }

    TempTree tree;
    RecordingPathBarDelegate delegate;
    PathBarView bar;
};

TEST_F(PathBarViewTest, RootIsOneComputerButtonWithoutAction)
{
    showFolder(QUrl::fromLocalFile("/"));
    ASSERT_EQ(bar.pathButtons().size(), 1);
    QToolButton *root = bar.pathButtons().first();
    EXPECT_TRUE(root->text().isEmpty());
    EXPECT_FALSE(root->icon().isNull());
    EXPECT_EQ(bar.separatorCount(), 0);
    root->click();
    EXPECT_TRUE(delegate.selected.isEmpty());
}

// A relative path (a home folder given as one) has no root to end at: the walk up ends at ".",
// its own parent, and each of its folders is a button.
TEST_F(PathBarViewTest, ARelativePathEndsItsWalkUp)
{
    const struct
    {
        const char *folder;
        QStringList titles;
    } cases[] = {
        {"some/folder", {".", "some", "folder"}},
        {".", {"."}},
        {"../up", {".", "..", "up"}},
    };
    for (const auto &c : cases) {
        showFolder(QUrl::fromLocalFile(QString::fromLatin1(c.folder)));
        EXPECT_EQ(titles(), c.titles) << c.folder;
    }
}

// The Trash's own folder is named as the Trash, without the hidden folders that hold it.
TEST_F(PathBarViewTest, TheTrashIsOneButtonNamedTrash)
{
    const QString files = Trash::homeFilesFolder();
    ASSERT_TRUE(QDir().mkpath(files + "/kept/inner"));
    const QString trash = L10n::text("sidebar.system.trash");
    const struct {
        QString folder;
        QStringList titles;
    } cases[] = {
        {files, {trash}},
        {files + "/kept/inner", {trash, "kept", "inner"}},
    };
    for (const auto &c : cases) {
        showFolder(QUrl::fromLocalFile(c.folder));
        EXPECT_EQ(titles(), c.titles) << c.folder.toStdString();
        EXPECT_EQ(PathBarView::folderOf(bar.pathButtons().first()), QUrl::fromLocalFile(files));
    }
}

TEST_F(PathBarViewTest, ButtonsFromTheRootAndClicks)
{
    const QString folder = tree.folder("alpha/beta");
    showFolder(QUrl::fromLocalFile(folder));
    const QList<QToolButton *> buttons = bar.pathButtons();
    const int depth = int(folder.count('/'));
    ASSERT_EQ(buttons.size(), depth + 1);
    EXPECT_EQ(bar.separatorCount(), depth);
    EXPECT_EQ(titles().last(), "beta");
    EXPECT_EQ(titles()[titles().size() - 2], "alpha");
    EXPECT_EQ(PathBarView::folderOf(buttons.last()), QUrl::fromLocalFile(folder));
    buttons.last()->click();
    EXPECT_TRUE(delegate.selected.isEmpty()) << "the shown folder's own button does nothing";
    buttons[buttons.size() - 2]->click();
    buttons.first()->click();
    EXPECT_EQ(delegate.selected, (QList<QUrl>{QUrl::fromLocalFile(tree.path("alpha")), QUrl::fromLocalFile("/")}));

    // Every button, the last one too, got its menu when it was made; a right-click shows it.
    QList<QUrl> folders;
    for (QToolButton *button : buttons)
        folders << PathBarView::folderOf(button);
    EXPECT_EQ(delegate.menus, folders);
    QMenu *shown = nullptr;
    bar.menuRunner = [&](QMenu &menu, const QPoint &) { shown = &menu; };
    emit buttons.last()->customContextMenuRequested(QPoint(2, 2));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, PathBarView::menuOf(buttons.last()));
    EXPECT_EQ(delegate.menus.size(), folders.size()) << "no new menu when it opens";

    showFolder(QUrl());
    EXPECT_TRUE(bar.pathButtons().isEmpty());
}

TEST_F(PathBarViewTest, LongPathsScrollToTheirEnd)
{
    const QString deep = tree.folder("a-rather-long-folder-name/another-long-folder-name/and-a-third-long-one/end");
    showFolder(QUrl::fromLocalFile(deep));
    QScrollBar *scroll = bar.scrollArea()->horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());

    showFolder(QUrl::fromLocalFile("/"));
    EXPECT_EQ(scroll->value(), 0) << "a path that fits is not scrolled";
}

TEST_F(PathBarViewTest, NamesThatAreNotUtf8AreShownAndKeptExact)
{
    const QByteArray raw = tree.root().toUtf8() + "/caf\xe9";
    ASSERT_EQ(::mkdir(raw.constData(), 0700), 0);
    const QUrl url = QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"));
    showFolder(url);
    EXPECT_EQ(PathBarView::folderOf(bar.pathButtons().last()), url);
    EXPECT_EQ(titles().last(), QString::fromUtf8("caf\xef\xbf\xbd"));
}

} // namespace
