#include "WindowFixture.h"

#include "panetabs/PaneTabController.h"
#include "pane/PaneTabs.h"
#include "window/MainSplitViewController.h"

#include "support/FakeTime.h"

#include <QAction>

namespace {

// The reveal commands of real panes in a real split view.
class PaneRevealTest : public WindowFixture
{
protected:
    FakeTime time;
    std::unique_ptr<MainSplitViewController> split;

    void SetUp() override
    {
        WindowFixture::SetUp();
        tree.file(QStringLiteral("here/a.txt"));
        tree.file(QStringLiteral("here/b.txt"));
        tree.file(QStringLiteral("there/c.txt"));
        split = std::make_unique<MainSplitViewController>(false, std::nullopt, nullptr, &time);
        split->resize(1200, 800);
        split->show();
        // The list view selects by URL in every build of the views.
        for (WindowPane *pane : split->allPaneContainers())
            pane->viewModel()->changeViewMode(ViewMode::list);
        drainEvents();
    }

    static PaneContainerViewController *container(WindowPane *pane)
    {
        return static_cast<PaneContainerWindowPane *>(pane)->container();
    }

    // The pane shows folder with names selected.
    void showSelected(WindowPane *pane, const QString &folder, const QStringList &names)
    {
        pane->viewModel()->navigate(url(tree.path(folder)), true);
        ASSERT_TRUE(waitUntil([&] { return !pane->viewModel()->isLoading() && pane->viewModel()->items().size() > 0; }));
        FileItemList items;
        for (const FileItemPtr &item : pane->viewModel()->items())
            if (names.contains(item->name()))
                items << item;
        container(pane)->fileViewSelectionDidChange(items);
    }

    bool showsSelected(WindowPane *pane, const QString &folder, const QStringList &names)
    {
        QStringList last;
        const bool shown = waitUntil([&] {
            time.advance(100);
            QStringList selected;
            for (const FileItemPtr &item : pane->viewModel()->selectedItems().items())
                selected << item->name();
            selected.sort();
            const QString path = folder.isEmpty() ? tree.root() : tree.path(folder);
            last = selected;
            last.prepend(pane->viewModel()->currentURL().toString());
            return pane->viewModel()->currentURL() == url(path) && selected == names;
        }, 5000);
        if (!shown)
            ADD_FAILURE() << last.join(u' ').toStdString();
        return shown;
    }
};

TEST_F(PaneRevealTest, TheOtherPaneShowsTheSelectionAndTheSourceStaysActive)
{
    WindowPane *left = split->leftPaneContainer();
    WindowPane *right = split->rightPaneContainer();
    showSelected(left, QStringLiteral("here"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    split->paneContainerDidBecomeActive(left);
    container(left)->revealInAdjacentPane();
    EXPECT_TRUE(showsSelected(right, QStringLiteral("here"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(split->activePaneContainer(), left);
    EXPECT_EQ(left->viewModel()->currentURL(), url(tree.path(QStringLiteral("here"))));

    // A pane does not reveal into itself by name.
    container(left)->revealInLeftPane();
    EXPECT_EQ(left->viewModel()->currentURL(), url(tree.path(QStringLiteral("here"))));

    // Back the other way: the right pane shows in the left one.
    showSelected(right, QStringLiteral("there"), {QStringLiteral("c.txt")});
    container(right)->revealInLeftPane();
    EXPECT_TRUE(showsSelected(left, QStringLiteral("there"), {QStringLiteral("c.txt")}));
}

TEST_F(PaneRevealTest, DownTurnsThreePanesOnAndADropZoneTargetLeavesTheDropZone)
{
    WindowPane *left = split->leftPaneContainer();
    WindowPane *right = split->rightPaneContainer();
    WindowPane *bottom = split->bottomPaneContainer();
    showSelected(left, QStringLiteral("here"), {QStringLiteral("a.txt")});
    ASSERT_FALSE(split->isThreePaneMode());
    container(left)->revealInDownPane();
    EXPECT_TRUE(split->isThreePaneMode());
    EXPECT_TRUE(showsSelected(bottom, QStringLiteral("here"), {QStringLiteral("a.txt")}));

    // From the bottom pane the adjacent pane is the left one; Down does nothing there.
    showSelected(bottom, QStringLiteral("there"), {QStringLiteral("c.txt")});
    container(bottom)->revealInDownPane();
    container(bottom)->revealInAdjacentPane();
    EXPECT_TRUE(showsSelected(left, QStringLiteral("there"), {QStringLiteral("c.txt")}));

    // The target shows the drop zone: it goes back to its own folder first.
    split->paneContainerDidBecomeActive(right);
    split->openSidebarDropZone();
    ASSERT_TRUE(right->isDropZoneMode());
    ASSERT_EQ(split->dropZonePaneContainer(), right);
    showSelected(left, QStringLiteral("here"), {QStringLiteral("b.txt")});
    container(left)->revealInAdjacentPane();
    EXPECT_FALSE(right->isDropZoneMode());
    EXPECT_EQ(split->dropZonePaneContainer(), nullptr);
    EXPECT_TRUE(showsSelected(right, QStringLiteral("here"), {QStringLiteral("b.txt")}));
}

TEST_F(PaneRevealTest, AFolderOpensInANewTabOfTheOtherPane)
{
    WindowPane *left = split->leftPaneContainer();
    WindowPane *right = split->rightPaneContainer();
    QAction entry;
    entry.setData(url(tree.path(QStringLiteral("here"))));
    container(left)->openFolderInAdjacentPaneNewTabFromContextMenu(&entry);
    EXPECT_EQ(right->paneTabs().size(), 2);
    EXPECT_TRUE(showsSelected(right, QString(), {QStringLiteral("here")})) << "its folder, with it selected";
    while (right->paneTabs().size() < 5)
        container(right)->paneTabs().controller().newPaneTab();
    container(left)->openFolderInAdjacentPaneNewTabFromContextMenu(&entry);
    EXPECT_EQ(right->paneTabs().size(), 5);

    container(left)->openFolderInDownPaneNewTabFromContextMenu(&entry);
    EXPECT_TRUE(split->isThreePaneMode());
    EXPECT_EQ(split->bottomPaneContainer()->paneTabs().size(), 2);
}

} // namespace
