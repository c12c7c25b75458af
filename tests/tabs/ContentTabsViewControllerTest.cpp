#include "WorkspaceTabsFixture.h"

#include "fileops/FileOperationManager.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/UndoManager.h"
#include "pane/PaneHoverCircleButton.h"
#include "tabs/TabBarDropView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

namespace {

using ContentTabsViewControllerTest = WorkspaceTabsFixture;

QString untitled(int n)
{
    return n == 1 ? L10n::text(QStringLiteral("workspace.untitled"))
                  : L10n::format(QStringLiteral("workspace.untitled.numbered"), {QString::number(n)});
}

UndoManager &undo()
{
    return FileOperationManager::shared().undoManager();
}

TEST_F(ContentTabsViewControllerTest, ANewWindowHasOneUntitledTabAndNoBar)
{
    auto tabs = makeTabs();
    ASSERT_EQ(tabs->tabs().size(), 1);
    EXPECT_EQ(tabs->tabs().first().title, untitled(1));
    EXPECT_FALSE(tabs->tabs().first().linkedWorkspaceID);
    EXPECT_TRUE(tabs->tabBarContainer()->isHidden());
    EXPECT_EQ(tabs->tabBarHeightConstant(), 0);
    EXPECT_EQ(tabs->contentContainerView()->geometry().top(), 0);
    EXPECT_TRUE(tabs->tabs().first().contentController->isVisible());
}

TEST_F(ContentTabsViewControllerTest, UntitledNumbersNeverGoBack)
{
    auto tabs = makeTabs(3);
    EXPECT_EQ(titles(*tabs), (QStringList{untitled(1), untitled(2), untitled(3)}));
    tabs->closeTab(2);
    tabs->addTab(url(tree.root()));
    undo().undo();
    tabs->addTab(url(tree.root()));
    EXPECT_EQ(titles(*tabs), (QStringList{untitled(1), untitled(2), untitled(5)}));
    // Each window counts from 1.
    auto other = makeTabs();
    EXPECT_EQ(titles(*other), QStringList{untitled(1)});
}

TEST_F(ContentTabsViewControllerTest, UndoAndRedoOfAddingBringBackTheVerySameTab)
{
    auto tabs = makeTabs(2);
    tabs->selectTab(0);
    tabs->addTab(url(tree.root()));
    const TabItem added = tabs->tabs().last();
    EXPECT_EQ(undo().undoActionName(), L10n::text(QStringLiteral("menu.newTab")));

    undo().undo();
    EXPECT_EQ(tabs->tabs().size(), 2);
    EXPECT_EQ(tabs->selectedIndex, 0);
    EXPECT_FALSE(added.contentController->parentWidget()); // out of the window, kept by the step

    undo().redo();
    ASSERT_EQ(tabs->tabs().size(), 3);
    EXPECT_EQ(tabs->tabs().last().id, added.id);
    EXPECT_EQ(tabs->tabs().last().title, added.title);
    EXPECT_EQ(tabs->tabs().last().contentController, added.contentController);
    EXPECT_EQ(tabs->selectedIndex, 2);
    EXPECT_EQ(undo().undoActionName(), L10n::text(QStringLiteral("menu.newTab")));
}

TEST_F(ContentTabsViewControllerTest, UndoOfClosingPutsTheTabBackWithItsPanes)
{
    auto tabs = makeTabs(3);
    tabs->selectTab(2);
    const TabItem closed = tabs->tabs()[1];
    const QUrl folder = leftPane(closed)->viewModel()->currentURL();
    ASSERT_TRUE(tabs->closeTab(1));
    EXPECT_EQ(tabs->selectedIndex, 1); // the same tab stays selected
    EXPECT_EQ(undo().undoActionName(), L10n::text(QStringLiteral("menu.tab.close")));

    undo().undo();
    ASSERT_EQ(tabs->tabs().size(), 3);
    EXPECT_EQ(tabs->tabs()[1].id, closed.id);
    EXPECT_EQ(tabs->tabs()[1].contentController, closed.contentController);
    EXPECT_EQ(leftPane(tabs->tabs()[1])->viewModel()->currentURL(), folder);
    EXPECT_EQ(tabs->selectedIndex, 2);
    EXPECT_EQ(undo().redoActionName(), L10n::text(QStringLiteral("menu.tab.close")));

    undo().redo();
    EXPECT_EQ(tabs->tabs().size(), 2);
}

TEST_F(ContentTabsViewControllerTest, ClosingFollowsTheSelectionRulesAndNeverTheLastTab)
{
    auto tabs = makeTabs(5);
    tabs->selectTab(2);
    const QUuid second = tabs->tabs()[1].id;
    tabs->closeTab(2);
    EXPECT_EQ(tabs->tabs()[tabs->selectedIndex].id, second);

    auto single = makeTabs();
    EXPECT_FALSE(single->closeTab(0));
    EXPECT_FALSE(single->closeTab(5));
    EXPECT_EQ(single->tabs().size(), 1);
}

TEST_F(ContentTabsViewControllerTest, InsertingClampsTheIndexAndSelectsTheTab)
{
    auto source = makeTabs(3);
    auto tabs = makeTabs(2);
    const auto first = source->detachTab(source->tabs()[0].id);
    const auto second = source->detachTab(source->tabs()[0].id);
    ASSERT_TRUE(first && second);
    tabs->insertTab(first->first, -3);
    EXPECT_EQ(tabs->tabs().first().id, first->first.id);
    EXPECT_EQ(tabs->selectedIndex, 0);
    tabs->insertTab(second->first, 99);
    EXPECT_EQ(tabs->tabs().last().id, second->first.id);
    EXPECT_EQ(tabs->selectedIndex, 3);
    EXPECT_EQ(second->first.contentController->parentWidget(), tabs->contentContainerView());
    EXPECT_TRUE(second->first.contentController->isVisible());
    EXPECT_FALSE(first->first.contentController->isVisible());
}

TEST_F(ContentTabsViewControllerTest, CyclingWrapsAround)
{
    auto tabs = makeTabs(3);
    tabs->selectNextTab();
    EXPECT_EQ(tabs->selectedIndex, 0);
    tabs->selectPreviousTab();
    EXPECT_EQ(tabs->selectedIndex, 2);
    auto single = makeTabs();
    single->selectNextTab();
    single->selectPreviousTab();
    EXPECT_EQ(single->selectedIndex, 0);
}

TEST_F(ContentTabsViewControllerTest, TheBarShowsWithTwoTabsTheSettingOrTheUsersChoice)
{
    auto tabs = makeTabs();
    tabs->addTab(url(tree.root()));
    EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
    EXPECT_EQ(tabs->tabBarHeightConstant(), 36);
    EXPECT_EQ(tabs->contentContainerView()->geometry().top(), 36);
    tabs->closeTab(1);
    EXPECT_TRUE(tabs->tabBarContainer()->isHidden());

    tabs->userTabBarVisible = true;
    tabs->updateTabBarVisibility(false);
    EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
    EXPECT_EQ(tabs->pills().size(), 1);
    tabs->userTabBarVisible = false;
    tabs->updateTabBarVisibility(false);
    EXPECT_TRUE(tabs->tabBarContainer()->isHidden());

    Settings::shared().setAlwaysShowWorkspaceTabBar(true);
    tabs->updateTabBarVisibility(false);
    EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
    // One tab: no fades and no close button.
    EXPECT_TRUE(tabs->leftFadeView()->isHidden());
    EXPECT_TRUE(tabs->rightFadeView()->isHidden());
    EXPECT_FALSE(tabs->pills().first()->showsClose);
}

TEST_F(ContentTabsViewControllerTest, PillsShareTheStripAndScrollWhenTooNarrow)
{
    auto tabs = makeTabs(3, 840);
    ASSERT_EQ(tabs->tabScrollView()->viewport()->width(), 800);
    for (TabPillView *pill : tabs->pills())
        EXPECT_EQ(pill->width(), 262);
    EXPECT_TRUE(tabs->leftFadeView()->isHidden());
    EXPECT_TRUE(tabs->rightFadeView()->isHidden());

    auto narrow = makeTabs(4, 540);
    for (TabPillView *pill : narrow->pills())
        EXPECT_EQ(pill->width(), 150);
    EXPECT_GT(narrow->tabsDocumentView()->width(), narrow->tabScrollView()->viewport()->width());
    // The last tab is selected: the strip is scrolled to its end.
    EXPECT_GT(narrow->scrollOffset(), 0);
    EXPECT_FALSE(narrow->leftFadeView()->isHidden());
    EXPECT_TRUE(narrow->rightFadeView()->isHidden());
    narrow->selectTab(0);
    EXPECT_EQ(narrow->scrollOffset(), 0);
    EXPECT_TRUE(narrow->leftFadeView()->isHidden());
    EXPECT_FALSE(narrow->rightFadeView()->isHidden());
}

TEST_F(ContentTabsViewControllerTest, SeparatorsLeaveTheSelectedPillAlone)
{
    auto tabs = makeTabs(4);
    tabs->selectTab(1);
    ASSERT_EQ(tabs->tabSeparatorViews().size(), 1);
    const QWidget *separator = tabs->tabSeparatorViews().first();
    const QRect third = tabs->pills()[2]->geometry().translated(tabs->tabsStackView()->pos());
    EXPECT_GE(separator->x(), third.right());
}

TEST_F(ContentTabsViewControllerTest, TheMenuOffersClosingOnlyWithTwoTabs)
{
    const auto enabledStates = [](QMenu *menu) {
        std::map<QString, bool> states;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                states[action->text()] = action->isEnabled();
        }
        return states;
    };
    const QString close = L10n::text(QStringLiteral("menu.tab.close"));
    const QString closeOthers = L10n::text(QStringLiteral("menu.tab.closeOthers"));
    auto single = makeTabs();
    std::unique_ptr<QMenu> menu(single->makeTabContextMenu(0));
    auto states = enabledStates(menu.get());
    EXPECT_FALSE(states.at(close));
    EXPECT_FALSE(states.at(closeOthers));
    EXPECT_TRUE(states.at(L10n::text(QStringLiteral("menu.tab.duplicate"))));
    ASSERT_EQ(menu->actions().size(), 9);
    QMenu *workspace = menu->actions()[1]->menu();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->title(), L10n::text(QStringLiteral("menu.workspace")));
    EXPECT_EQ(workspace->actions().size(), 2);

    auto two = makeTabs(2);
    std::unique_ptr<QMenu> twoMenu(two->makeTabContextMenu(1));
    states = enabledStates(twoMenu.get());
    EXPECT_TRUE(states.at(close));
    EXPECT_TRUE(states.at(closeOthers));
    // The command acts on the tab of the pill.
    for (QAction *action : twoMenu->actions()) {
        if (action->text() == close)
            action->trigger();
    }
    EXPECT_EQ(two->tabs().size(), 1);
}

TEST_F(ContentTabsViewControllerTest, RenamingTrimsTheNameAndIgnoresABlankOne)
{
    auto tabs = makeTabs(2);
    rename(*tabs, 0, QStringLiteral("  Work \n"));
    EXPECT_EQ(tabs->tabs()[0].title, QStringLiteral("Work"));
    EXPECT_EQ(pillTitles(*tabs).first(), QStringLiteral("Work"));
    rename(*tabs, 0, QStringLiteral("   "));
    EXPECT_EQ(tabs->tabs()[0].title, QStringLiteral("Work"));
    EXPECT_EQ(prompter->renameShown, QStringLiteral("Work"));
    tabs->presentRenameTabDialog(0);
    std::exchange(prompter->pendingRename, nullptr)(std::nullopt);
    EXPECT_EQ(tabs->tabs()[0].title, QStringLiteral("Work"));
}

TEST_F(ContentTabsViewControllerTest, ARenameAnsweredAfterTheListChangedGoesToItsOwnTab)
{
    auto tabs = makeTabs(3);
    rename(*tabs, 2, QStringLiteral("C"));
    const QUuid middle = tabs->tabs()[1].id;
    tabs->presentRenameTabDialog(1);
    // While the dialog is open the first tab closes; the tab that was second is now first.
    tabs->closeTab(0);
    std::exchange(prompter->pendingRename, nullptr)(QStringLiteral("B"));
    EXPECT_EQ(tabs->tabs()[0].id, middle);
    EXPECT_EQ(titles(*tabs), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));

    // A tab that is gone takes no name and no other tab does.
    tabs->presentRenameTabDialog(0);
    tabs->closeTab(0);
    std::exchange(prompter->pendingRename, nullptr)(QStringLiteral("X"));
    EXPECT_EQ(titles(*tabs), QStringList{QStringLiteral("C")});
}

TEST_F(ContentTabsViewControllerTest, ADoubleClickSelectsAndRenamesAClickOnlySelects)
{
    auto tabs = makeTabs(3);
    tabs->selectTab(0);
    QTest::mouseClick(tabs->pills()[1], Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(tabs->selectedIndex, 1);
    EXPECT_EQ(prompter->renameQuestions, 0);
    // A double-click: press, release, double-click, release. The first click rebuilt the strip:
    // the second half lands on the new pill of the same tab, while the old one only waits for
    // its deletion.
    QTest::mouseClick(tabs->pills()[2], Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(prompter->renameQuestions, 0);
    TabPillView *rebuilt = tabs->pills()[2];
    QTest::mouseDClick(rebuilt, Qt::LeftButton, {}, QPoint(100, 12));
    QTest::mouseRelease(rebuilt, Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(tabs->selectedIndex, 2);
    EXPECT_EQ(prompter->renameQuestions, 1);
    EXPECT_EQ(prompter->renameShown, tabs->tabs()[2].title);
    drainEvents();
}

TEST_F(ContentTabsViewControllerTest, ClickingTheCloseButtonsMarginClosesFurtherAwaySelects)
{
    auto tabs = makeTabs(2);
    TabPillView *pill = tabs->pills()[0];
    const QRect button = pill->closeButtonGeometry();
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(button.left() + button.width() / 2, button.bottom() + 4 + 1));
    EXPECT_EQ(tabs->tabs().size(), 2);
    EXPECT_EQ(tabs->selectedIndex, 0);
    QTest::mouseClick(tabs->pills()[0], Qt::LeftButton, {}, QPoint(button.left() + button.width() / 2, button.bottom() + 2));
    EXPECT_EQ(tabs->tabs().size(), 1);
    drainEvents();
}

TEST_F(ContentTabsViewControllerTest, APillsMenuLeavesItUnhoveredWhenThePointerWentElsewhere)
{
    auto tabs = makeTabs(2);
    TabPillView *pill = tabs->pills()[0];
    tabs->show();
    QEnterEvent enter(QPointF(20, 10), pill->mapTo(pill->window(), QPointF(20, 10)), pill->mapToGlobal(QPointF(20, 10)));
    QApplication::sendEvent(pill, &enter);
    ASSERT_TRUE(pill->isPointerInside());
    // The menu grabs the pointer, which leaves the pill while the menu is open.
    pill->menuRunner = [&](QMenu &, const QPoint &) { QCursor::setPos(pill->mapToGlobal(QPoint(-400, -400))); };
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), pill->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(pill, &event);
    EXPECT_FALSE(pill->isPointerInside());
    EXPECT_TRUE(pill->closeButton()->isHidden());
    drainEvents();
}

TEST_F(ContentTabsViewControllerTest, DuplicatesStandRightAfterTheirSourceWithoutALink)
{
    auto tabs = makeTabs(3);
    rename(*tabs, 0, QStringLiteral("Documents"));
    tabs->duplicateTab(0);
    ASSERT_EQ(tabs->tabs().size(), 4);
    const TabItem copy = tabs->tabs()[1];
    EXPECT_EQ(copy.title, QStringLiteral("Documents"));
    EXPECT_EQ(tabs->selectedIndex, 1);
    EXPECT_NE(copy.id, tabs->tabs()[0].id);
    EXPECT_NE(copy.contentController, tabs->tabs()[0].contentController);
    EXPECT_FALSE(copy.linkedWorkspaceID);
    EXPECT_EQ(leftPane(copy)->viewModel()->currentURL(), leftPane(tabs->tabs()[0])->viewModel()->currentURL());
    rename(*tabs, 1, QStringLiteral("Copy"));
    EXPECT_EQ(tabs->tabs()[0].title, QStringLiteral("Documents"));

    tabs->duplicateTab(3);
    EXPECT_EQ(tabs->tabs().size(), 5);
    EXPECT_EQ(tabs->selectedIndex, 4);
}

TEST_F(ContentTabsViewControllerTest, ClosingOtherTabsKeepsOneAndRegistersNoUndo)
{
    auto tabs = makeTabs(4);
    undo().removeAllActions();
    const QUuid third = tabs->tabs()[2].id;
    tabs->closeOtherTabs(2);
    ASSERT_EQ(tabs->tabs().size(), 1);
    EXPECT_EQ(tabs->tabs()[0].id, third);
    EXPECT_EQ(tabs->selectedIndex, 0);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(ContentTabsViewControllerTest, TheAddButtonOutsideAWindowUsesTheSelectedTabsLeftFolder)
{
    const QString folder = tree.folder(QStringLiteral("Projects"));
    auto tabs = makeTabs();
    leftPane(tabs->tabs()[0])->viewModel()->navigate(url(folder), true);
    tabs->addTabButton()->click();
    ASSERT_EQ(tabs->tabs().size(), 2);
    EXPECT_EQ(leftPane(tabs->tabs()[1])->viewModel()->currentURL(), url(folder));
    EXPECT_TRUE(undo().canUndo());
}

} // namespace
