#include "pane/PaneHeaderFixture.h"

#include "pane/PaneHeaderFolderButton.h"
#include "pane/PaneHoverCircleButton.h"
#include "support/ui/ViewEvents.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QScrollBar>

namespace {

using PaneHeaderViewTest = PaneHeaderFixture;

TEST_F(PaneHeaderViewTest, ModesFollowTheTabCount)
{
    struct Case
    {
        QStringList ids;
        bool tabMode;
        bool addButton;
    };
    const Case cases[] = {
        {{}, false, true}, {{"a"}, false, true}, {{"a", "b"}, true, true}, {{"a", "b", "c", "d"}, true, true},
        {{"a", "b", "c", "d", "e"}, true, false},
    };
    for (const Case &c : cases) {
        showTabs(c.ids);
        const QString name = c.ids.join(',');
        EXPECT_EQ(header.isTabMode(), c.tabMode) << name.toStdString();
        EXPECT_EQ(header.folderButton()->isVisible(), !c.tabMode) << name.toStdString();
        EXPECT_EQ(header.tabsScrollArea()->isVisible(), c.tabMode) << name.toStdString();
        EXPECT_EQ(header.addTabButton()->isVisible(), c.addButton) << name.toStdString();
        EXPECT_EQ(header.addTabButton()->isEnabled(), c.addButton) << name.toStdString();
        EXPECT_EQ(pillIDs(), c.tabMode ? c.ids : QStringList{}) << name.toStdString();
        if (c.tabMode) {
            const int stripRight = header.tabsScrollArea()->geometry().right() + 1;
            EXPECT_EQ(stripRight, c.addButton ? header.addTabButton()->geometry().left() - 4 : header.width() - 4);
        }
    }
    showTabs({"a", "b", "c"}, "zzz");
    EXPECT_EQ(header.selectedTabID(), "a") << "an unknown selected id selects the first";
    EXPECT_TRUE(pill("a")->isSelected());
    EXPECT_FALSE(pill("b")->isSelected());
}

TEST_F(PaneHeaderViewTest, PillWidths)
{
    struct Case
    {
        int stripWidth;
        QStringList ids;
        int pillWidth;
    };
    // Header width = strip + insets and the add button (none at five tabs).
    const Case cases[] = {{300, {"a", "b"}, 149}, {400, {"a", "b", "c", "d", "e"}, 130}, {600, {"a", "b", "c"}, 198}};
    for (const Case &c : cases) {
        header.resize(c.stripWidth + (c.ids.size() >= 5 ? 8 : 40), 26);
        showTabs(c.ids);
        ASSERT_EQ(header.tabsScrollArea()->viewport()->width(), c.stripWidth);
        for (PaneTabPillView *p : header.pills())
            EXPECT_EQ(p->width(), c.pillWidth) << c.stripWidth;
    }
}

TEST_F(PaneHeaderViewTest, FadesShowWhereTheStripContinues)
{
    header.resize(300, 26); // a 260-pt strip for five 130-pt pills
    showTabs({"a", "b", "c", "d"}, "a");
    QScrollBar *bar = header.tabsScrollArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    EXPECT_FALSE(header.isLeftFadeVisible());
    EXPECT_TRUE(header.isRightFadeVisible());
    bar->setValue(bar->maximum() / 2);
    EXPECT_TRUE(header.isLeftFadeVisible());
    EXPECT_TRUE(header.isRightFadeVisible());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(header.isLeftFadeVisible());
    EXPECT_FALSE(header.isRightFadeVisible());
    header.resize(700, 26);
    QApplication::processEvents();
    EXPECT_FALSE(header.isLeftFadeVisible());
    EXPECT_FALSE(header.isRightFadeVisible());

    // Selecting the last tab scrolls it into view.
    header.resize(300, 26);
    showTabs({"a", "b", "c", "d"}, "d");
    const QRect visible(bar->value(), 0, header.tabsScrollArea()->viewport()->width(), 20);
    EXPECT_TRUE(visible.contains(pill("d")->geometry().center()));
}

TEST_F(PaneHeaderViewTest, HierarchyMenuListsTheFolderAndItsAncestors)
{
    showTabs({"a"});
    header.folderButton()->click();
    ASSERT_EQ(shownMenus.size(), 1);
    const QStringList titles = shownMenus.first();
    EXPECT_EQ(titles.mid(0, 3), (QStringList{"three", "two", "one"}));
    EXPECT_EQ(titles.last(), "/");
    EXPECT_EQ(titles.size(), tree.path("one/two/three").count('/') + 1);

    chooseMenuEntry = 1;
    header.folderButton()->click();
    EXPECT_EQ(delegate.calls.last(), "hierarchy " + tree.path("one/two"));

    header.updateFolderButton(QUrl::fromLocalFile("/"), std::nullopt);
    header.folderButton()->click();
    EXPECT_EQ(shownMenus.last(), QStringList{"/"});

    header.applyHierarchyNavigationEnabled(false);
    EXPECT_FALSE(header.folderButton()->isEnabled());
    EXPECT_TRUE(header.addTabButton()->isEnabled());
}

TEST_F(PaneHeaderViewTest, FolderButtonTitleOverrideKeepsPathAndIcon)
{
    header.updateFolderButton(QUrl::fromLocalFile(tree.path("one")), QStringLiteral("Drop Zone"));
    EXPECT_EQ(header.folderButton()->text(), "Drop Zone");
    EXPECT_EQ(header.folderButton()->toolTip(), tree.path("one"));
    header.updateFolderButton(QUrl::fromLocalFile(tree.path("one")), std::nullopt);
    EXPECT_EQ(header.folderButton()->text(), "one");
}

TEST_F(PaneHeaderViewTest, PillClicksSelectOrOpenTheHierarchyMenu)
{
    showTabs({"a", "b"}, "a");
    click(*pill("b"), pill("b")->rect().center());
    EXPECT_EQ(delegate.calls, QStringList{"select b"});
    EXPECT_TRUE(shownMenus.isEmpty());

    click(*pill("a"), pill("a")->rect().center());
    EXPECT_EQ(shownMenus.size(), 1) << "the selected pill opens the hierarchy menu";
    click(*pill("b"), pill("b")->rect().center());
    EXPECT_EQ(delegate.calls.size(), 1) << "ignored within 0.2 s after the menu closed";
    time.advance(200);
    click(*pill("b"), pill("b")->rect().center());
    EXPECT_EQ(delegate.calls.last(), "select b");

    pill("a")->setPointerInside(true);
    pill("a")->closeButton()->click();
    EXPECT_EQ(delegate.calls.last(), "close a");
}

TEST_F(PaneHeaderViewTest, DoubleClicksAndSecondaryClicksOnTheBackground)
{
    showTabs({"a"}, "a");
    const QPoint empty(header.width() / 2 + 60, 10);
    ASSERT_FALSE(header.folderButton()->geometry().contains(empty));
    mouse(header, QEvent::MouseButtonDblClick, empty, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(delegate.calls, QStringList{"new"});
    mouse(header, QEvent::MouseButtonDblClick, header.addTabButton()->geometry().center(), Qt::LeftButton, Qt::LeftButton);
    mouse(header, QEvent::MouseButtonDblClick, header.folderButton()->geometry().center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(delegate.calls, QStringList{"new"}) << "not on the buttons";

    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, empty, header.mapToGlobal(empty));
    QApplication::sendEvent(&header, &menuEvent);
    EXPECT_EQ(delegate.calls.last(), "menu a");
    EXPECT_EQ(shownMenus.last(), QStringList{"Tab menu"});

    showTabs({"a", "b"}, "a");
    delegate.calls.clear();
    mouse(header, QEvent::MouseButtonDblClick, QPoint(header.width() - 36, 2), Qt::LeftButton, Qt::LeftButton);
    QContextMenuEvent tabModeMenu(QContextMenuEvent::Mouse, QPoint(header.width() - 36, 2), header.mapToGlobal(QPoint(header.width() - 36, 2)));
    QApplication::sendEvent(&header, &tabModeMenu);
    EXPECT_TRUE(delegate.calls.isEmpty()) << "in tab mode the background asks nothing";

    header.addTabButton()->click();
    EXPECT_EQ(delegate.calls, QStringList{"new"});
}

TEST_F(PaneHeaderViewTest, ActivePaneFlagReachesThePills)
{
    showTabs({"a", "b"}, "a");
    EXPECT_FALSE(pill("a")->isPaneActive());
    header.setIsActivePane(true);
    EXPECT_TRUE(pill("a")->isPaneActive());
    EXPECT_EQ(pill("a")->look(), PaneTabPillView::Look::selectedActive);
    showTabs({"a", "b"}, "b");
    EXPECT_TRUE(pill("b")->isPaneActive()) << "new pills take the flag";
}

// Spring-loading: a file drag resting 0.45 s on a pill that is not shown switches to it.
TEST_F(PaneHeaderViewTest, SpringLoadArmsRearmsAndCancels)
{
    showTabs({"a", "b", "c"}, "a");
    std::unique_ptr<QMimeData> files(ViewEvents::fileUrlsMimeData({QUrl::fromLocalFile(tree.file("x.txt"))}));
    Qt::DropAction action = Qt::IgnoreAction;
    EXPECT_TRUE(ViewEvents::dragEnter(header, centreOf("a"), *files, Qt::CopyAction, Qt::NoModifier, &action));
    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_FALSE(header.pendingSpringLoadTabID()) << "the selected pill does not arm";

    ViewEvents::dragMove(header, centreOf("b"), *files, Qt::CopyAction);
    EXPECT_EQ(header.pendingSpringLoadTabID(), "b");
    EXPECT_TRUE(pill("b")->isSpringLoadingHighlighted());
    EXPECT_TRUE(pill("b")->isPulsing());
    time.advance(300);
    ViewEvents::dragMove(header, centreOf("b") + QPoint(5, 0), *files, Qt::CopyAction);
    time.advance(100);
    EXPECT_TRUE(delegate.calls.isEmpty()) << "resting on one pill does not re-arm";
    ViewEvents::dragMove(header, centreOf("c"), *files, Qt::CopyAction);
    EXPECT_EQ(header.pendingSpringLoadTabID(), "c");
    EXPECT_FALSE(pill("b")->isSpringLoadingHighlighted());
    time.advance(449);
    EXPECT_TRUE(delegate.calls.isEmpty()) << "re-armed for c";
    time.advance(1);
    EXPECT_EQ(delegate.calls, QStringList{"select c"});
    EXPECT_FALSE(header.pendingSpringLoadTabID());
    EXPECT_FALSE(header.highlightedSpringLoadTabID());

    ViewEvents::dragMove(header, centreOf("b"), *files, Qt::CopyAction);
    ViewEvents::dragLeave(header);
    EXPECT_FALSE(header.pendingSpringLoadTabID());
    EXPECT_FALSE(pill("b")->isPulsing());
    time.advance(1000);
    EXPECT_EQ(delegate.calls.size(), 1) << "cancelled by leaving";

    ViewEvents::dragMove(header, centreOf("b"), *files, Qt::CopyAction);
    std::unique_ptr<QMimeData> tab(paneTabData("own|a"));
    ViewEvents::dragMove(header, centreOf("b"), *tab, Qt::MoveAction);
    EXPECT_FALSE(header.pendingSpringLoadTabID()) << "a pane-tab drag cancels spring-loading";
}

TEST_F(PaneHeaderViewTest, FileDragsOnASingleTabHeaderAndFileDropsAreRefused)
{
    showTabs({"a"}, "a");
    std::unique_ptr<QMimeData> files(ViewEvents::fileUrlsMimeData({QUrl::fromLocalFile(tree.file("x.txt"))}));
    EXPECT_FALSE(ViewEvents::dragEnter(header, QPoint(30, 10), *files, Qt::CopyAction));
    time.advance(1000);
    EXPECT_TRUE(delegate.calls.isEmpty());

    showTabs({"a", "b"}, "a");
    EXPECT_TRUE(ViewEvents::dragEnter(header, centreOf("b"), *files, Qt::CopyAction));
    EXPECT_FALSE(ViewEvents::drop(header, centreOf("b"), *files, Qt::CopyAction)) << "the file views take file drops";
    EXPECT_FALSE(header.pendingSpringLoadTabID());
}

TEST_F(PaneHeaderViewTest, PayloadsThatAreNoPaneTabAreRefused)
{
    showTabs({"a", "b"}, "a");
    for (const QString text : {"|b", "own|", "", "ownb"}) {
        std::unique_ptr<QMimeData> data(paneTabData(text));
        EXPECT_FALSE(ViewEvents::dragEnter(header, centreOf("b"), *data, Qt::MoveAction)) << text.toStdString();
        EXPECT_FALSE(ViewEvents::drop(header, centreOf("b"), *data, Qt::MoveAction)) << text.toStdString();
    }
    std::unique_ptr<QMimeData> unknownTab(paneTabData("own|zzz"));
    EXPECT_FALSE(ViewEvents::dragEnter(header, centreOf("b"), *unknownTab, Qt::MoveAction));
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(PaneHeaderViewTest, AnotherPanesTabForcesTabModeWhileItIsOver)
{
    showTabs({"a"}, "a");
    std::unique_ptr<QMimeData> data(paneTabData("other|x|y"));
    delegate.acceptsPaneTabs = false;
    EXPECT_FALSE(ViewEvents::dragEnter(header, QPoint(30, 10), *data, Qt::MoveAction));
    EXPECT_FALSE(header.isTabMode());

    delegate.acceptsPaneTabs = true;
    EXPECT_TRUE(ViewEvents::dragEnter(header, QPoint(30, 10), *data, Qt::MoveAction));
    EXPECT_TRUE(header.isTabMode());
    EXPECT_EQ(pillIDs(), QStringList{"a"});
    EXPECT_FALSE(pill("a")->showsClose()) << "a single pill can be neither closed nor dragged";
    ViewEvents::dragLeave(header);
    EXPECT_FALSE(header.isTabMode());
    EXPECT_FALSE(header.dropTargetIndex());

    // Over an empty header the strip shows a placeholder for the folder.
    showTabs({});
    EXPECT_TRUE(ViewEvents::dragEnter(header, QPoint(30, 10), *data, Qt::MoveAction));
    EXPECT_EQ(pillIDs(), QStringList{PaneHeaderView::placeholderTabID});
    EXPECT_EQ(header.pills().first()->title(), "three");
    ViewEvents::dragLeave(header);

    showTabs({"a", "b"}, "a");
    delegate.calls.clear();
    ASSERT_TRUE(ViewEvents::dragEnter(header, centreOf("a"), *data, Qt::MoveAction));
    ViewEvents::dragMove(header, centreOf("a") - QPoint(20, 0), *data, Qt::MoveAction);
    EXPECT_EQ(header.dropMarkerPosition(), 0);
    EXPECT_TRUE(ViewEvents::drop(header, centreOf("a") - QPoint(20, 0), *data, Qt::MoveAction));
    EXPECT_EQ(delegate.calls.last(), "drop other|x|y at 0");
    EXPECT_FALSE(header.isForcedIntoTabModeByDrag());
    EXPECT_FALSE(header.dropMarkerPosition());

    // A drop that no pane takes is refused.
    delegate.takesDroppedTabs = false;
    ASSERT_TRUE(ViewEvents::dragEnter(header, centreOf("b"), *data, Qt::MoveAction));
    EXPECT_FALSE(ViewEvents::drop(header, centreOf("b"), *data, Qt::MoveAction));
}

TEST_F(PaneHeaderViewTest, DropIndexesWhileDraggingTheMiddleTab)
{
    showTabs({"a", "b", "c"}, "a");
    const QPoint beforeA = centreOf("a") - QPoint(20, 0);
    const QPoint beforeC = centreOf("c") - QPoint(20, 0);
    const QPoint afterC = centreOf("c") + QPoint(20, 0);
    std::unique_ptr<QMimeData> data(paneTabData("own|b"));
    ASSERT_TRUE(ViewEvents::dragEnter(header, centreOf("a"), *data, Qt::MoveAction));
    EXPECT_EQ(header.hiddenDuringDragTabID(), "b");
    EXPECT_EQ(pillIDs(), (QStringList{"a", "c"}));
    EXPECT_EQ(header.dropMarkerPosition(), 1) << "the marker stands where b was";
    EXPECT_EQ(header.dropIndex(beforeA), 0);
    EXPECT_EQ(header.dropIndex(centreOf("c") - QPoint(20, 0)), 2);
    EXPECT_EQ(header.dropIndex(afterC), 3);
    ViewEvents::dragMove(header, afterC, *data, Qt::MoveAction);
    EXPECT_EQ(header.dropMarkerPosition(), 2);
    EXPECT_TRUE(ViewEvents::drop(header, afterC, *data, Qt::MoveAction));
    EXPECT_EQ(delegate.calls.last(), "drop own b at 3");
    EXPECT_EQ(pillIDs(), (QStringList{"a", "b", "c"})) << "the strip is whole again until the pane reorders";
    Q_UNUSED(beforeC);
}

// A pill drag: more than 4 px starts it; the pill leaves the strip but lives until the drag returns.
TEST_F(PaneHeaderViewTest, PillDragHidesThePillUntilTheDragEnds)
{
    showTabs({"a", "b", "c"}, "a");
    QPointer<PaneTabPillView> dragged = pill("b");
    int drags = 0;
    QString payload;
    header.pillDragRunner = nullptr;
    dragged->dragRunner = [&](QDrag &drag) {
        ++drags;
        payload = QString::fromUtf8(drag.mimeData()->data(QStringLiteral("me.tarnwick.vellumarch.pane-tab")));
        EXPECT_EQ(pillIDs(), (QStringList{"a", "c"}));
        EXPECT_TRUE(dragged);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dragged) << "the dragged pill lives until the drag returns";
        const QPoint afterC = centreOf("c") + QPoint(20, 0);
        EXPECT_TRUE(ViewEvents::dragEnter(header, centreOf("a"), *drag.mimeData(), Qt::MoveAction));
        EXPECT_TRUE(ViewEvents::dragMove(header, afterC, *drag.mimeData(), Qt::MoveAction));
        EXPECT_TRUE(ViewEvents::drop(header, afterC, *drag.mimeData(), Qt::MoveAction));
        return Qt::MoveAction;
    };
    const QPoint start = dragged->rect().center();
    mouse(*dragged, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(*dragged, QEvent::MouseMove, start + QPoint(4, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(drags, 0) << "exactly 4 px is no drag";
    mouse(*dragged, QEvent::MouseMove, start + QPoint(4, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(payload, "own|b");
    EXPECT_EQ(delegate.calls.last(), "drop own b at 3");
    EXPECT_FALSE(header.hiddenDuringDragTabID());
    EXPECT_EQ(pillIDs(), (QStringList{"a", "b", "c"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dragged) << "the parked pill goes once its drag returned";
    EXPECT_FALSE(delegate.calls.contains("select b")) << "a drag is no click";
}

TEST_F(PaneHeaderViewTest, SingleTabPillsAndPillsWithoutIdsDoNotDrag)
{
    PaneTabPillView lone;
    int drags = 0;
    lone.dragRunner = [&](QDrag &) {
        ++drags;
        return Qt::IgnoreAction;
    };
    lone.resize(130, 20);
    struct Case
    {
        std::optional<QString> id;
        bool showsClose;
    };
    for (const Case &c : {Case{std::nullopt, true}, Case{QStringLiteral("a"), false}}) {
        lone.tabID = c.id;
        lone.setShowsClose(c.showsClose);
        mouse(lone, QEvent::MouseButtonPress, QPoint(60, 10), Qt::LeftButton, Qt::LeftButton);
        mouse(lone, QEvent::MouseMove, QPoint(90, 10), Qt::NoButton, Qt::LeftButton);
        mouse(lone, QEvent::MouseButtonRelease, QPoint(90, 10), Qt::LeftButton, Qt::NoButton);
    }
    EXPECT_EQ(drags, 0);
}

} // namespace
