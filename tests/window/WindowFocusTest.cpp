#include "window/MainWindowController.h"

#include "WindowFixture.h"

#include "column/ColumnItemModel.h"
#include "column/ColumnPreviewView.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "pane/PaneFileView.h"
#include "pane/SearchFilterBarView.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "window/ProgressPopoverHost.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarViewController.h"
#include "window/MainSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "support/ui/OneActingPane.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// Where the keyboard focus goes in a shown main window when the widget holding it goes away.
class WindowFocusTest : public WindowFixture
{
protected:
    std::unique_ptr<MainWindowController> controller;

    void SetUp() override
    {
        WindowFixture::SetUp();
        tree.file(QStringLiteral("a.txt"));
        controller = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
        ASSERT_TRUE(pane()->viewModel()->navigate(url(tree.root()), true));
        controller->showWindow();
        QApplication::setActiveWindow(controller->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
        ASSERT_TRUE(waitUntil([&] { return fileView() && inFileView(QApplication::focusWidget()); }));
    }

    void TearDown() override
    {
        controller.reset();
        WindowFixture::TearDown();
    }

    PaneContainerViewController *pane() const
    {
        return qobject_cast<PaneContainerWindowPane *>(controller->activePane())->container();
    }
    PaneFileView *fileView() const { return pane()->fileView(); }
    // A job of this window on the shared tracker, running until the test completes it.
    FileOperationInfoPtr startJob()
    {
        const auto job = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(10, Progress::Unit::Items),
            {url(tree.path(QStringLiteral("a.txt")))}, {QStringLiteral("a.txt")}, QStringLiteral("dest"),
            QDateTime::currentDateTimeUtc(), controller->operationWindowID(), std::nullopt});
        FileOperationProgressTracker::shared().registerOperation(job);
        return job;
    }
    bool inFileView(const QWidget *widget) const
    {
        return widget && fileView() && fileView()->widget()->isAncestorOf(widget);
    }
};

// A button that held the focus is hidden or disabled (as the column preview's Remove All Tags
// is, once the tags are gone): the keys go to the active pane's view, not along the window's
// chain to the toolbar's search field. A Tab from a button that stays still walks the chain.
TEST_F(WindowFocusTest, TheFocusOfAWidgetThatGoesReachesTheActivePanesView)
{
    enum class Going { hidden, disabled, stays };
    struct Case
    {
        const char *name;
        Going going;
    };
    const Case cases[] = {{"hidden", Going::hidden}, {"disabled", Going::disabled}, {"Tab", Going::stays}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *button = new QPushButton(QStringLiteral("Act"), controller->window());
        button->show();
        button->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }));
        switch (c.going) {
        case Going::hidden:
            button->hide();
            break;
        case Going::disabled:
            button->setEnabled(false);
            break;
        case Going::stays:
            QTest::keyClick(button, Qt::Key_Tab);
            break;
        }
        drainEvents();
        if (c.going == Going::stays) {
            // Tab from a control that is none of the window's stops goes to the first stop, the
            // left pane's view (the active pane here).
            EXPECT_FALSE(button->hasFocus());
            EXPECT_TRUE(inFileView(QApplication::focusWidget())) << "Tab goes along the window's stops";
        } else {
            EXPECT_TRUE(inFileView(QApplication::focusWidget()));
            EXPECT_FALSE(controller->searchField()->hasFocus());
        }
        delete button;
        pane()->focusFileView();
        ASSERT_TRUE(waitUntil([&] { return inFileView(QApplication::focusWidget()); }));
    }
}

// The view is asked for the focus while it does not show yet (a workspace just replaced the tab)
// and the window is activated meanwhile (the question that asked closed): the window passes over
// the hidden view, and the view takes the focus once it shows instead of leaving it to the
// toolbar's search field.
TEST_F(WindowFocusTest, AViewAskedForTheFocusWhileHiddenTakesItOnceItShows)
{
    QWidget other;
    other.resize(200, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    fileView()->widget()->hide();
    pane()->focusFileView();
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
    drainEvents();
    fileView()->widget()->show();
    drainEvents();
    EXPECT_TRUE(inFileView(QApplication::focusWidget()));
    EXPECT_FALSE(controller->searchField()->hasFocus());
}

// Tab reaches every control that draws a focus mark, at its place between the window's stops:
// the search bar's scope and criteria buttons before the searching pane's view, the column
// preview's tag balls and Remove All Tags after its columns, the icon-size slider right after the
// pane it serves, and the toolbar's progress button after the search field. Shift+Tab walks the
// same way back.
TEST_F(WindowFocusTest, TabReachesEveryControlThatDrawsAFocusMark)
{
    MainSplitViewController *split = controller->splitViewController();
    QWidget *right = split->rightPaneContainer();
    QWidget *sidebar = split->sidebarViewController()->outlineView();
    QWidget *search = controller->searchField();
    QWidget *progress = controller->progressToolbarView()->idleButton();
    QWidget *left = pane();
    auto inRightPane = [right](QWidget *widget) { return widget && right->isAncestorOf(widget); };

    enum class Setup { searching, columnPreview, iconView };
    struct Case
    {
        const char *name;
        Setup setup;
    };
    for (const Case &c : {Case{"searching", Setup::searching}, Case{"column preview", Setup::columnPreview},
                          Case{"icon view", Setup::iconView}}) {
        SCOPED_TRACE(c.name);
        QList<QWidget *> expected;
        switch (c.setup) {
        case Setup::searching: {
            pane()->updateSearchQuery(QStringLiteral("a"));
            SearchFilterBarView *bar = pane()->searchFilterBarView();
            ASSERT_TRUE(waitUntil([&] { return bar && bar->isVisible() && bar->nameButton()->height() > 0; }));
            expected << bar->scopeButton(SearchScope::currentFolder) << bar->scopeButton(SearchScope::thisMac)
                     << bar->nameButton() << bar->contentButton() << bar->tagButton();
            if (bar->sequentialButton()->isVisible())
                expected << bar->sequentialButton();
            expected << left << right;
            break;
        }
        case Setup::columnPreview: {
            pane()->viewModel()->changeViewMode(ViewMode::column);
            ASSERT_TRUE(waitUntil([&] { return fileView() && fileView()->mode() == ViewMode::column; }));
            auto *columns = qobject_cast<ColumnViewController *>(pane()->currentViewController());
            ASSERT_NE(columns, nullptr);
            ASSERT_TRUE(waitUntil([&] { return !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() > 0; }));
            fileView()->selectItems({url(tree.path(QStringLiteral("a.txt")))}, true, false);
            ASSERT_TRUE(waitUntil([&] {
                return columns->previewView() && columns->previewView()->isVisible()
                       && columns->previewView()->removeAllTagsButton() && !columns->previewView()->isReadingItemDetails();
            }));
            drainEvents();
            // Remove All Tags is disabled without tags: Tab passes over it.
            expected << left << columns->previewView()->keyboardControls().mid(0, 7) << right;
            break;
        }
        case Setup::iconView:
            // The slider serves the active pane's icon view, and its stop comes right after that
            // pane: the left pane shows icons, the right one a list. Shift+Tab from the right
            // pane's list reaches it too, making the left pane active on the way.
            split->leftPaneContainer()->viewModel()->changeViewMode(ViewMode::icon);
            ASSERT_TRUE(waitUntil([&] { return split->leftPaneContainer()->iconViewController() != nullptr; }));
            controller->setStatusBarVisible(true, false);
            controller->refreshStatusBar();
            ASSERT_TRUE(waitUntil([&] { return controller->statusBarIconSizeSliderOverlay()->isVisible(); }));
            expected << left << controller->statusBarIconSizeSliderOverlay() << right;
            break;
        }
        expected << sidebar << search << progress;

        // Where the focus is, as the entry of expected holding it.
        auto place = [&]() -> QWidget * {
            QWidget *focus = QApplication::focusWidget();
            if (expected.contains(focus))
                return focus;
            if (inRightPane(focus))
                return right;
            return left->isAncestorOf(focus) ? left : focus;
        };
        pane()->focusFileView();
        ASSERT_TRUE(waitUntil([&] { return place() == left; }));
        for (bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
            const QList<QWidget *> order = expected;
            const qsizetype start = order.indexOf(left);
            const qsizetype count = order.size();
            for (qsizetype step = 1; step <= count; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
                QWidget *wanted = order[(start + (forward ? step : count - step) + count) % count];
                ASSERT_TRUE(waitUntil([&] { return place() == wanted; }))
                    << "step " << step << ": wanted " << wanted->metaObject()->className() << ", focus on "
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
                EXPECT_TRUE(oneActingPane(*split)) << "step " << step;
            }
        }
        pane()->exitSearchMode();
        for (WindowPane *each : {split->leftPaneContainer(), split->rightPaneContainer()})
            each->viewModel()->changeViewMode(ViewMode::list);
        ASSERT_TRUE(waitUntil([&] { return !split->leftPaneContainer()->iconViewController() && !split->rightPaneContainer()->iconViewController(); }));
    }
}

// While a job runs the toolbar shows a ring in place of its progress button: Tab still reaches
// it after the search field, and Space on it opens the progress popover, where the job is
// cancelled.
TEST_F(WindowFocusTest, WhileAJobRunsTabReachesTheProgressRingAndSpaceOpensThePopover)
{
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    const FileOperationInfoPtr job = startJob();
    ProgressToolbarItemView *item = controller->progressToolbarView();
    ASSERT_TRUE(waitUntil([&] { return item->progressRing()->isVisible(); }));

    controller->searchField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return controller->searchField()->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return item->progressRing()->hasFocus(); }))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return controller->progressPopover() && controller->progressPopover()->isShown(); }));

    tracker.completeOperation(job->id, 0, true, QDateTime::currentDateTimeUtc(), {}, {});
}

// The job ends while its popover, opened from the ring with the keys, has the keys: the ring
// hides and the checkmark button takes its place, also as the place the keys go back to. When
// the popover closes, the keys are on that button, never on the hidden ring.
TEST_F(WindowFocusTest, AJobEndingBehindThePopoverLeavesTheKeysOnTheShownButton)
{
    const FileOperationInfoPtr job = startJob();
    ProgressToolbarItemView *item = controller->progressToolbarView();
    ASSERT_TRUE(waitUntil([&] { return item->progressRing()->isVisible(); }));
    item->progressRing()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return item->progressRing()->hasFocus(); }));
    QTest::keyClick(item->progressRing(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return controller->progressPopover() && controller->progressPopover()->isShown(); }));
    // Tab takes the keys into the popover's list, where the job is.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return controller->progressPopover()->isAncestorOf(QApplication::focusWidget()); }));

    FileOperationProgressTracker::shared().completeOperation(job->id, 1, false, QDateTime::currentDateTimeUtc(), {},
                                                             {});
    ASSERT_TRUE(waitUntil([&] { return item->idleButton()->isVisible() && item->progressRing()->isHidden(); }));
    EXPECT_TRUE(controller->progressPopover()->isAncestorOf(QApplication::focusWidget()))
        << "the popover keeps the keys while it shows";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !controller->progressPopover()->isShown(); }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == item->idleButton(); }))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_TRUE(item->idleButton()->isVisible());
}

} // namespace
