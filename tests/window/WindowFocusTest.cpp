#include "window/MainWindowController.h"

#include "WindowFixture.h"

#include "column/ColumnItemModel.h"
#include "column/ColumnPreviewView.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/HorizontalScrollView.h"
#include "column/KeyHandlingTableView.h"
#include "column/ResizeHandleView.h"
#include "model/ui/ApplicationAppearance.h"
#include "pane/PaneFileView.h"
#include "pane/PaneHeaderView.h"
#include "pane/PaneHoverCircleButton.h"
#include "pane/PaneTabPillView.h"
#include "pane/PathBarView.h"
#include "platform/FilePath.h"
#include "platform/UserInputMonitor.h"
#include "window/PaneContainerWindowPane.h"
#include "pane/SearchFilterBarView.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/ui/ProgressPopoverViewController.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "window/ProgressPopoverHost.h"
#include "platform/L10n.h"
#include "views/ScreenReaderFocus.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarViewController.h"
#include "tags/TagColor.h"
#include "tags/TagManager.h"
#include "window/MainSplitViewController.h"
#include "window/SegmentedControl.h"
#include "views/FocusSelectionLook.h"
#include "window/VellumarchWindow.h"
#include "platform/Trash.h"
#include "platform/ui/PreviewPanel.h"
#include "support/ui/OneActingPane.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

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
    // a.txt selected in the acting pane's item view, which holds the keys. The selection is made
    // again until the view has settled with it (a late listing would drop it).
    testing::AssertionResult selectAWithTheKeysInTheView()
    {
        const bool selected = waitUntil([&] {
            if (pane()->viewModel()->selectedItemCount() != 1) {
                pane()->selectURLsInCurrentView({url(tree.path(QStringLiteral("a.txt")))}, true, false);
                pane()->focusFileView();
            }
            return qobject_cast<QAbstractItemView *>(QApplication::focusWidget())
                   && inFileView(QApplication::focusWidget()) && pane()->viewModel()->selectedItemCount() == 1;
        });
        if (selected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
               << ", " << pane()->viewModel()->selectedItemCount() << " selected";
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

// A new window gives its keys to its active pane's view once the view shows. Until then no control
// takes them: the first of the window's chain (Back) would be announced by a screen reader, then
// the list.
TEST_F(WindowFocusTest, ANewWindowsKeysGoToTheViewWithNoControlBefore)
{
    QList<QPointer<QWidget>> heard;
    const QMetaObject::Connection recording =
        QObject::connect(qApp, &QApplication::focusChanged, [&heard](QWidget *, QWidget *now) { heard.append(now); });
    const auto stopRecording = qScopeGuard([&] { QObject::disconnect(recording); });
    MainWindowController second(false, std::nullopt, std::nullopt);
    second.showWindow();
    QApplication::setActiveWindow(second.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(second.window()));
    PaneContainerViewController *secondPane =
        qobject_cast<PaneContainerWindowPane *>(second.activePane())->container();
    const auto inSecondView = [secondPane](const QWidget *widget) {
        return widget && secondPane->fileView() && secondPane->fileView()->widget()->isAncestorOf(widget);
    };
    ASSERT_TRUE(waitUntil([&] { return inSecondView(QApplication::focusWidget()); }));
    for (const QPointer<QWidget> &widget : std::as_const(heard)) {
        if (inSecondView(widget))
            break;
        EXPECT_TRUE(!widget || widget == second.window())
            << "before the view: " << (widget ? widget->metaObject()->className() : "a widget gone") << " "
            << (widget ? widget->accessibleName().toStdString() : "");
    }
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
            pane()->selectURLsInCurrentView({url(tree.path(QStringLiteral("a.txt")))}, false, false);
            expected << left << controller->statusBarIconSizeSliderOverlay() << right;
            break;
        }
        // The toolbar in its order: Back and Forward, the view control (one stop each, at a
        // segment), the three-pane button, Tags and Smart Rename, the search field, Share, the
        // progress button. Tags, Smart Rename and Share act on the active pane's selection and
        // are stops only while it selects something. Tab passes the toolbar coming from the right
        // pane, which becomes the active one and selects nothing; Shift+Tab passes it coming from
        // the left pane, which stays active.
        const bool leftSelects = c.setup != Setup::searching;
        ASSERT_TRUE(waitUntil([&] { return (pane()->viewModel()->selectedItemCount() > 0) == leftSelects; }));
        const auto toolbar = [&](bool selection) {
            QList<QWidget *> stops{controller->navigationControl(), controller->viewModeControl(),
                                   controller->threePaneModeButton()};
            if (selection)
                stops << controller->tagToolbarButton() << controller->smartRenameToolbarButton();
            stops << search;
            if (selection)
                stops << controller->shareToolbarButton();
            return stops << progress;
        };
        const QList<QWidget *> forwardOrder = QList<QWidget *>(expected) << sidebar << toolbar(false);
        const QList<QWidget *> backwardOrder = QList<QWidget *>(expected) << sidebar << toolbar(leftSelects);

        // Where the focus is, as the entry of order holding it.
        auto place = [&](const QList<QWidget *> &order) -> QWidget * {
            QWidget *focus = QApplication::focusWidget();
            if (order.contains(focus))
                return focus;
            if (focus && order.contains(focus->parentWidget()))
                return focus->parentWidget();
            if (inRightPane(focus))
                return right;
            return left->isAncestorOf(focus) ? left : focus;
        };
        pane()->focusFileView();
        ASSERT_TRUE(waitUntil([&] { return place(forwardOrder) == left; }));
        for (bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
            const QList<QWidget *> &order = forward ? forwardOrder : backwardOrder;
            const qsizetype start = order.indexOf(left);
            const qsizetype count = order.size();
            for (qsizetype step = 1; step <= count; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
                QWidget *wanted = order[(start + (forward ? step : count - step) + count) % count];
                ASSERT_TRUE(waitUntil([&] { return place(order) == wanted; }))
                    << "step " << step << ": wanted " << wanted->metaObject()->className() << ", focus on "
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
                EXPECT_TRUE(oneActingPane(*split)) << "step " << step;
                // The selection commands follow the pane the keys have made the active one.
                EXPECT_EQ(controller->shareToolbarButton()->isEnabled(),
                          controller->activePane()->viewModel()->selectedItemCount() > 0)
                    << "step " << step;
            }
        }
        pane()->exitSearchMode();
        for (WindowPane *each : {split->leftPaneContainer(), split->rightPaneContainer()})
            each->viewModel()->changeViewMode(ViewMode::list);
        ASSERT_TRUE(waitUntil([&] { return !split->leftPaneContainer()->iconViewController() && !split->rightPaneContainer()->iconViewController(); }));
    }
}

// A screen reader names each file view by what it shows (the icon view by its mode), and the
// sidebar as such: a row read out says where it is.
TEST_F(WindowFocusTest, AScreenReaderNamesEachViewAndTheSidebar)
{
    const auto nameOf = [](QWidget *widget) {
        QAccessibleInterface *reader = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        return reader ? reader->text(QAccessible::Name) : QString();
    };
    const auto keysView = [&] {
        QWidget *focus = QApplication::focusWidget();
        return inFileView(focus) ? focus : nullptr;
    };
    EXPECT_EQ(nameOf(controller->splitViewController()->sidebarViewController()->outlineView()),
              L10n::text(QStringLiteral("sidebar.accessibleName")));
    const struct
    {
        ViewMode mode;
        const char *name;
    } cases[] = {{ViewMode::list, "paneMode.list"}, {ViewMode::icon, "paneMode.icon"}, {ViewMode::column, "paneMode.column"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pane()->viewModel()->changeViewMode(c.mode);
        ASSERT_TRUE(waitUntil([&] {
            pane()->focusFileView();
            return fileView() && fileView()->mode() == c.mode && qobject_cast<QAbstractItemView *>(keysView());
        }));
        EXPECT_EQ(nameOf(keysView()), L10n::text(QString::fromLatin1(c.name)));
    }
}

// A click on the chrome of the pane beside (its path bar, its header's background, one of its tab
// pills), which draws no focus mark, leaves the keys in a view: the path bar navigates that pane
// without activating it, so the keys stay in the active pane's view; the header and the pill
// activate it, and the keys go along into its view. Down then moves the selection of the pane the
// menus act on. A name being edited in the active pane ends with such a click, as the click takes
// the keys from its editor.
TEST_F(WindowFocusTest, AClickOnThePaneBesidesChromeLeavesTheKeysInAView)
{
    tree.file(QStringLiteral("b.txt"));
    tree.file(QStringLiteral("sub/c.txt"));
    tree.file(QStringLiteral("sub/d.txt"));
    MainSplitViewController *split = controller->splitViewController();
    auto *left = pane();
    auto *right = qobject_cast<PaneContainerWindowPane *>(split->rightPaneContainer())->container();
    auto selectedNames = [](const PaneContainerViewController &p) {
        QStringList names;
        for (const FileItemPtr &item : p.viewModel()->selectedItems().items())
            names << item->name();
        return names;
    };
    auto viewHoldsKeys = [](const PaneContainerViewController &p) {
        QWidget *focus = QApplication::focusWidget();
        return focus && p.fileView() && p.fileView()->widget()->isAncestorOf(focus);
    };
    // The left pane acts, with a.txt selected and the keys in its view; the right pane shows sub.
    auto prepare = [&] {
        ASSERT_TRUE(right->viewModel()->navigate(url(tree.path(QStringLiteral("sub"))), true));
        ASSERT_TRUE(waitUntil([&] {
            return right->fileView() && !right->viewModel()->isLoading() && right->viewModel()->items().size() == 2;
        }));
        split->paneContainerDidBecomeActive(split->leftPaneContainer());
        left->selectURLsInCurrentView({url(tree.path(QStringLiteral("a.txt")))}, true, false);
        ASSERT_TRUE(waitUntil([&] {
            return viewHoldsKeys(*left) && selectedNames(*left) == QStringList{QStringLiteral("a.txt")}
                   && left->viewModel()->items().size() == 3 && right->pathBarView()->pathButtons().size() > 1;
        }));
        // The right view draws the row the last case chose until it has shown sub listed again,
        // which a busy machine may take a while to do; the pane already holds nothing there.
        EXPECT_TRUE(waitUntil([&] { return bool(oneActingPane(*split)); }));
        ASSERT_TRUE(oneActingPane(*split));
    };
    right->viewModel()->changeViewMode(ViewMode::list);
    ASSERT_TRUE(waitUntil([&] { return right->fileView() && right->fileView()->mode() == ViewMode::list; }));
    // The person's click, as the application raises it: a restore's later checks then take what
    // the person chose over what the tab held.
    auto personClicks = [](QWidget *widget, const QPoint &point) {
        const UserInputMonitor::Scope click;
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    };
    auto pathBarButtonFor = [&](const QString &folder) -> QToolButton * {
        for (QToolButton *button : right->pathBarView()->pathButtons())
            if (PathBarView::folderOf(button) == url(folder))
                return button;
        return nullptr;
    };

    struct Case
    {
        const char *name;
        bool activates;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"path bar", false,
         [&] {
             QToolButton *root = pathBarButtonFor(tree.root());
             ASSERT_NE(root, nullptr);
             personClicks(root, root->rect().center());
             ASSERT_TRUE(waitUntil([&] {
                 return FilePath::standardizedUrl(right->viewModel()->currentURL()) == FilePath::standardizedUrl(url(tree.root()));
             }));
         }},
        {"path bar's free space", true,
         [&] {
             PathBarView *bar = right->pathBarView();
             // Inside its scroll area (the bar keeps a margin of 8 pixels), right of the buttons.
             personClicks(bar, QPoint(bar->width() - 12, bar->height() / 2));
         }},
        {"header's background", true,
         [&] {
             PaneHeaderView *header = right->paneHeaderView();
             personClicks(header, QPoint(3, header->height() / 2));
         }},
        {"tab pill", true,
         [&] {
             // The first tab keeps no selection: Down then selects its first item.
             for (QAbstractItemView *view : right->findChildren<QAbstractItemView *>())
                 if (view->selectionModel())
                     view->selectionModel()->clearSelection();
             ASSERT_TRUE(waitUntil([&] { return selectedNames(*right).isEmpty(); }));
             right->paneHeaderView()->addTabButton()->click();
             ASSERT_TRUE(waitUntil([&] { return right->paneHeaderView()->pills().size() == 2; }));
             split->paneContainerDidBecomeActive(split->leftPaneContainer());
             left->focusFileView();
             ASSERT_TRUE(waitUntil([&] { return viewHoldsKeys(*left) && right->paneHeaderView()->pills()[0]->isVisible(); }));
             PaneTabPillView *pill = right->paneHeaderView()->pills()[0];
             personClicks(pill, pill->rect().center());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        if (HasFatalFailure())
            return;
        c.click();
        if (HasFatalFailure())
            return;
        PaneContainerViewController *acting = c.activates ? right : left;
        ASSERT_TRUE(waitUntil([&] { return viewHoldsKeys(*acting) && acting->isActivePane(); }));
        drainEvents();
        EXPECT_TRUE(viewHoldsKeys(*acting));
        EXPECT_TRUE(oneActingPane(*split));
        ASSERT_TRUE(waitUntil([&] { return !acting->viewModel()->isLoading() && !acting->viewModel()->items().isEmpty(); }));
        drainEvents();
        const QStringList before = selectedNames(*acting);
        {
            const UserInputMonitor::Scope key;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        EXPECT_TRUE(waitUntil([&] { return !selectedNames(*acting).isEmpty() && selectedNames(*acting) != before; }))
            << "Down moved nothing in the acting pane";
        EXPECT_TRUE(oneActingPane(*split));
    }
}

TEST_F(WindowFocusTest, AClickOnThePaneBesidesChromeEndsANameBeingEdited)
{
    tree.file(QStringLiteral("sub/c.txt"));
    MainSplitViewController *split = controller->splitViewController();
    auto *left = pane();
    auto *right = qobject_cast<PaneContainerWindowPane *>(split->rightPaneContainer())->container();
    ASSERT_TRUE(right->viewModel()->navigate(url(tree.path(QStringLiteral("sub"))), true));
    ASSERT_TRUE(waitUntil([&] { return right->fileView() && right->pathBarView()->pathButtons().size() > 1; }));
    // The left pane lists sub, made after it first listed its folder.
    ASSERT_TRUE(waitUntil([&] { return !left->viewModel()->isLoading() && left->viewModel()->items().size() == 2; }));
    drainEvents();
    for (const char *where : {"path bar", "header"}) {
        SCOPED_TRACE(where);
        const QString renamed = QStringLiteral("%1.txt").arg(QLatin1String(where).at(0));
        split->paneContainerDidBecomeActive(split->leftPaneContainer());
        left->selectURLsInCurrentView({url(tree.path(QStringLiteral("a.txt")))}, true, false);
        ASSERT_TRUE(waitUntil([&] { return inFileView(QApplication::focusWidget()) && left->viewModel()->selectedItemCount() == 1; }));
        left->renameItem();
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; }));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        editor->selectAll();
        QTest::keyClicks(editor, renamed);

        QWidget *chrome = std::string(where) == "header" ? static_cast<QWidget *>(right->paneHeaderView())
                                                         : static_cast<QWidget *>(right->pathBarView());
        // The header's left edge is free; the path bar's right part, beside its buttons.
        const int x = std::string(where) == "header" ? 3 : chrome->width() - 12;
        QTest::mouseClick(chrome, Qt::LeftButton, {}, QPoint(x, chrome->height() / 2));
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(tree.path(renamed)); })) << "the rename did not end";
        EXPECT_FALSE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        EXPECT_TRUE(oneActingPane(*split));
        ASSERT_TRUE(QFile::rename(tree.path(renamed), tree.path(QStringLiteral("a.txt"))));
        ASSERT_TRUE(waitUntil([&] {
            for (const FileItemPtr &item : left->viewModel()->items())
                if (item->name() == QStringLiteral("a.txt"))
                    return true;
            return false;
        }));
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
    ASSERT_TRUE(waitUntil([&] { return controller->progressPopover() && controller->progressPopover()->isShown(); }));
    // The popover's list holds the keys, on the job's row, as soon as it opens.
    QListView *list = controller->progressPopover()->contentViewController()->listView();
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == list; }))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_TRUE(waitUntil([&] { return list->currentIndex().isValid() && list->hasFocus(); }))
        << "the keys rest on a row of the list";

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
    ASSERT_TRUE(waitUntil([&] { return !controller->progressPopover() || !controller->progressPopover()->isShown(); }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == item->idleButton(); }))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_TRUE(item->idleButton()->isVisible());
}

// Records every widget that takes the keys, in order.
class FocusInRecorder : public QObject
{
public:
    explicit FocusInRecorder(QList<QObject *> &heard) : m_heard(heard) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            m_heard.append(watched);
        return false;
    }

private:
    QList<QObject *> &m_heard;
};

// A click on the column preview (a colour ball, its free space) or on the strip of columns
// (its free space, a drag of a column's or the preview's edge) draws no focus mark and takes no
// keys: they go to the column whose selection is drawn bright, in the active pane and in the pane
// beside it, which the click makes the acting one. An arrow then moves that column's selection.
// A screen reader is told of the column only, never of the column view around it.
TEST_F(WindowFocusTest, AClickOnTheColumnPreviewOrStripLeavesTheKeysInAColumn)
{
    // Every widget the keys reach, in order, the column view itself too: Qt tells the
    // accessibility bridge of each as the focus, even of one that hands the keys on while it
    // takes them (and so never shows as the application's focus widget).
    QList<QObject *> heardFocus;
    FocusInRecorder recorder(heardFocus);
    qApp->installEventFilter(&recorder);
    tree.file(QStringLiteral("quiet.txt"));
    tree.file(QStringLiteral("sub/c.txt"));
    controller->window()->resize(1800, 800);
    MainSplitViewController *split = controller->splitViewController();
    auto *left = pane();
    auto *right = qobject_cast<PaneContainerWindowPane *>(split->rightPaneContainer())->container();
    ASSERT_TRUE(right->viewModel()->navigate(url(tree.root()), true));
    right->viewModel()->changeViewMode(ViewMode::column);
    ASSERT_TRUE(waitUntil([&] { return right->fileView() && right->fileView()->mode() == ViewMode::column; }));
    auto *columns = qobject_cast<ColumnViewController *>(right->currentViewController());
    const QUrl file = url(tree.path(QStringLiteral("quiet.txt")));
    auto selectedNames = [](const PaneContainerViewController &p) {
        QStringList names;
        for (const FileItemPtr &item : p.viewModel()->selectedItems().items())
            names << item->name();
        return names;
    };
    auto columnHoldingKeys = [&]() -> ColumnTableView * {
        auto *table = qobject_cast<KeyHandlingTableView *>(QApplication::focusWidget());
        return table && columns->isAncestorOf(table) ? table->columnTableView() : nullptr;
    };
    auto preview = [&] { return columns->previewView(); };
    auto ball = [&](TagColor color) -> QAbstractButton * {
        for (QAbstractButton *button : preview()->findChildren<QAbstractButton *>())
            if (button->accessibleName() == TagColors::localizedName(color) && button->isVisible())
                return button;
        return nullptr;
    };
    auto drag = [](QWidget *widget, QPoint from, int dx) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, from + QPoint(dx / 2, 0));
        QTest::mouseMove(widget, from + QPoint(dx, 0));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, from + QPoint(dx, 0));
    };
    auto click = [](QWidget *widget, QPoint at) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    };

    struct Case
    {
        const char *name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a colour ball", [&] { click(ball(TagColor::Red), ball(TagColor::Red)->rect().center()); }},
        {"the preview's free space", [&] { click(preview(), QPoint(preview()->width() / 2, preview()->height() - 20)); }},
        {"the preview's edge dragged",
         [&] { drag(preview()->resizeHandle(), preview()->resizeHandle()->rect().center(), 30); }},
        {"a column's edge dragged",
         [&] {
             ResizeHandleView *edge = columns->columnViews()[0]->resizeHandle();
             drag(edge, edge->rect().center(), -20);
         }},
        {"the strip's free space",
         [&] {
             QWidget *strip = columns->findChild<HorizontalScrollView *>()->widget();
             const int previewEnd = preview()->mapTo(strip, QPoint(preview()->width(), 0)).x();
             ASSERT_LT(previewEnd + 20, strip->width()) << "the strip shows free space after the preview";
             click(strip, QPoint(strip->width() - 10, strip->height() / 2));
         }},
    };
    for (const bool rightActs : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rightActs ? ", in the active pane" : ", in the pane beside"));
            bool untagged = false;
            TagManager::shared().setColorTagsOnItems({}, {file}, [&untagged](bool) { untagged = true; });
            ASSERT_TRUE(waitUntil([&] { return untagged; }));
            right->selectURLsInCurrentView({file}, true, false);
            split->paneContainerDidBecomeActive(split->rightPaneContainer());
            right->focusFileView();
            ASSERT_TRUE(waitUntil([&] {
                return columnHoldingKeys() == columns->columnViews().value(0) && preview() && preview()->isVisible()
                       && ball(TagColor::Red) && selectedNames(*right) == QStringList{"quiet.txt"};
            })) << "keys in the first column " << (columnHoldingKeys() == columns->columnViews().value(0))
                << ", preview " << (preview() && preview()->isVisible()) << ", ball " << (preview() && ball(TagColor::Red))
                << ", " << selectedNames(*right).join(',').toStdString();
            if (!rightActs) {
                split->paneContainerDidBecomeActive(split->leftPaneContainer());
                left->focusFileView();
                ASSERT_TRUE(waitUntil([&] { return inFileView(QApplication::focusWidget()); }));
            }
            heardFocus.clear();
            c.act();
            if (HasFatalFailure())
                return;
            drainEvents();
            EXPECT_EQ(columnHoldingKeys(), columns->columnViews().value(0));
            // A screen reader hears of the keys only in the column, never of the view around it.
            for (QObject *object : std::as_const(heardFocus))
                EXPECT_NE(object, columns) << "the column view itself was announced";
            if (!rightActs) {
                ASSERT_FALSE(heardFocus.isEmpty());
                EXPECT_EQ(heardFocus.constLast(), columns->columnViews().value(0)->tableView())
                    << "last announced: " << heardFocus.constLast()->metaObject()->className();
            }
            EXPECT_TRUE(oneActingPane(*split));
            if (QString(c.name) == "a colour ball") {
                EXPECT_TRUE(waitUntil([&] { return TagManager::shared().tagColors(file).contains(TagColor::Red); }))
                    << "the ball's click still tags the file";
            }
            ColumnTableView *first = columns->columnViews().value(0);
            const int row = first->selectedRow();
            ASSERT_GE(row, 0);
            const int key = row > 0 ? Qt::Key_Up : Qt::Key_Down;
            const QString expected = first->itemModel()->itemAt(row > 0 ? row - 1 : row + 1)->name();
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_TRUE(waitUntil([&] { return selectedNames(*right) == QStringList{expected}; }))
                << "an arrow moves the selection of the column with the keys: " << selectedNames(*right).join(',').toStdString();
            EXPECT_TRUE(oneActingPane(*split));
        }
    }
}

} // namespace

namespace {

// A secondary click on a sidebar row opens the row's menu and leaves the keys in the view that
// held them, whether the menu is dismissed or one of its items acts without going anywhere: the
// view's arrows still move its selection and the pane stays in its folder.
TEST_F(WindowFocusTest, ASecondaryClickOnTheSidebarLeavesTheKeysInTheView)
{
    tree.file(QStringLiteral("b.txt"));
    SidebarOutlineView *outline = controller->splitViewController()->sidebarViewController()->outlineView();
    const auto trashRow = [&]() -> QModelIndex {
        SidebarItemModel *model = outline->sidebarModel();
        for (const SidebarItemPtr &header : model->items())
            for (const SidebarItemPtr &item : header->children)
                if (item->systemItemID == SystemSidebarItemID::trash)
                    return model->indexOf(item.get());
        return {};
    };
    const auto selectedNames = [&] {
        QStringList names;
        for (const FileItemPtr &item : pane()->viewModel()->selectedItems().items())
            names << item->name();
        return names;
    };
    const QUrl folder = FilePath::standardizedUrl(url(tree.root()));
    UserDefaults::shared().remove(QStringLiteral("hiddenSidebarItems"));
    const auto restore = qScopeGuard([] { UserDefaults::shared().remove(QStringLiteral("hiddenSidebarItems")); });

    enum class Then { escape, itemThatGoesNowhere };
    for (const Then then : {Then::escape, Then::itemThatGoesNowhere}) {
        SCOPED_TRACE(then == Then::escape ? "Escape" : "Remove from Sidebar");
        ASSERT_TRUE(waitUntil([&] { return pane()->viewModel()->items().size() == 2; }));
        pane()->selectURLsInCurrentView({url(tree.path(QStringLiteral("a.txt")))}, true, false);
        pane()->focusFileView();
        ASSERT_TRUE(waitUntil([&] {
            return inFileView(QApplication::focusWidget()) && selectedNames() == QStringList{QStringLiteral("a.txt")};
        }));
        const QModelIndex trash = trashRow();
        ASSERT_TRUE(trash.isValid());
        outline->scrollTo(trash);
        const QPoint at = outline->visualRect(trash).center();

        // The menu runs its own loop inside the press: it is answered from there, as a person would.
        bool answered = false;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            answer.stop();
            answered = true;
            if (then == Then::escape) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            for (QAction *action : menu->actions())
                if (action->text() == L10n::text(QStringLiteral("sidebar.menu.removeFromSidebar")))
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        answer.start();
        // The press goes through the application as the window system's does (which gives click
        // focus); the menu request that the window makes of it follows.
        QTest::mousePress(outline->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, outline->viewport()->mapToGlobal(at));
        QApplication::sendEvent(outline->viewport(), &request);
        QTest::mouseRelease(outline->viewport(), Qt::RightButton, {}, at);
        ASSERT_TRUE(waitUntil([&] { return answered && !QApplication::activePopupWidget(); }))
            << "answered " << answered << ", popup " << (QApplication::activePopupWidget() ? QApplication::activePopupWidget()->metaObject()->className() : "none");
        if (then == Then::itemThatGoesNowhere) {
            ASSERT_TRUE(waitUntil([&] { return !trashRow().isValid(); })) << "the item acted";
        }
        drainEvents();

        // The offscreen platform made the menu the active window and, at times, leaves none
        // active once it has gone; a window manager gives the window its activation back, and
        // with it the keys to the window's focus widget.
        if (!QApplication::activeWindow()) {
            QApplication::setActiveWindow(controller->window());
            ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
        }
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr; }));
        EXPECT_TRUE(inFileView(QApplication::focusWidget()))
            << "focus on " << QApplication::focusWidget()->metaObject()->className();
        EXPECT_FALSE(outline->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(waitUntil([&] { return selectedNames() == QStringList{QStringLiteral("b.txt")}; }))
            << "Down moved the view's selection: " << selectedNames().join(',').toStdString();
        drainEvents();
        EXPECT_EQ(FilePath::standardizedUrl(pane()->viewModel()->currentURL()), folder);
    }
}

} // namespace

namespace {

// A menu opened by a click holds the keys from the moment it shows, though Qt names no focus
// widget in it until its first key: the view that held them draws its selection in the
// Inactive colours while the menu is open, and emphasised again once it closes.
TEST_F(WindowFocusTest, AViewDrawsNoKeysWhileAMenuIsOpen)
{
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([before] { QApplication::setPalette(before); });
    QApplication::setPalette(ApplicationAppearance::lightPalette());
    ASSERT_TRUE(selectAWithTheKeysInTheView());
    auto *view = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
    drainEvents();
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    ASSERT_FALSE(selected.isEmpty());
    const QRect cell = view->visualRect(selected.first());
    const QPoint sample(cell.center().x(), cell.top() + 1);
    const QPalette shown = view->palette();
    const QColor active = shown.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = shown.color(QPalette::Inactive, QPalette::Highlight);
    ASSERT_NE(active, inactive);
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // The style shades the highlight a little: the colour drawn is the nearer of the two.
    const auto drawnActive = [&] {
        const QColor drawn = view->viewport()->grab().toImage().pixelColor(sample);
        return distance(drawn, active) < distance(drawn, inactive);
    };
    ASSERT_TRUE(drawnActive());

    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    menu.addAction(QStringLiteral("Two"));
    menu.popup(view->viewport()->mapToGlobal(cell.bottomRight()));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == &menu; }));
    EXPECT_FALSE(FocusSelectionLook::hasKeys(*view));
    EXPECT_FALSE(drawnActive()) << "the selection is drawn emphasised while the menu is open";
    menu.close();
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }));
    EXPECT_TRUE(FocusSelectionLook::hasKeys(*view));
    EXPECT_TRUE(drawnActive());
}

// A modal dialog holds the keys while it is open. The window manager focuses the window that
// was clicked, also the main window the dialog blocks or the Quick Look panel over it (a tool
// window of it): that window hands the activation on to the dialog, so the keys, which the
// platform never delivers to a blocked window, reach the dialog, and Escape closes it.
TEST_F(WindowFocusTest, AWindowBlockedByADialogHandsTheKeysToIt)
{
    PreviewPanel panel;
    struct Case
    {
        const char *name;
        QWidget *clicked;
    };
    for (const Case &c : {Case{"the main window", controller->window()}, Case{"Quick Look", &panel}}) {
        SCOPED_TRACE(c.name);
        if (c.clicked == &panel) {
            panel.makeKeyAndOrderFront(fileView()->widget());
            ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        }
        QPointer<QDialog> dialog = new QDialog(controller->window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QList<QWindow *> focused;
        QObject context;
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &context,
                         [&](QWindow *window) { focused << window; });

        c.clicked->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return focused.contains(c.clicked->windowHandle()); }))
            << "the click activated the window";
        EXPECT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }))
            << "keys on " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        drainEvents();
        // As the window system delivers a key: to the window that has the focus.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !dialog; })) << "Escape closed the dialog";
        if (dialog)
            dialog->reject();
        ASSERT_TRUE(waitUntil([&] { return !dialog; }));
        panel.orderOut();
        QApplication::setActiveWindow(controller->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
    }
}

// Two windows each show a window-modal dialog: activating the one whose dialog is not the
// topmost modal window hands the keys to its own dialog, not leaving them on a blocked window.
TEST_F(WindowFocusTest, EachBlockedWindowHandsTheKeysToItsOwnDialog)
{
    auto second = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
    second->showWindow();
    QList<QPointer<QDialog>> dialogs;
    for (QWidget *window : {controller->window(), second->window()}) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QPointer<QDialog> dialog = new QDialog(window);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        dialogs << dialog;
    }
    ASSERT_EQ(QGuiApplication::modalWindow(), dialogs[1]->windowHandle()) << "the second dialog is the topmost";

    controller->window()->activateWindow();
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == dialogs[0]->windowHandle(); }))
        << "keys on " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    for (const QPointer<QDialog> &dialog : dialogs)
        delete dialog.data();
}

// When the pane replaces the view that held the window's keys (leaving the drop zone for a
// folder, as Go to Folder does once its dialog has gone and before the window is active again),
// the new view takes them: the window's keys never pass along its chain to the toolbar's search
// field.
TEST_F(WindowFocusTest, TheViewThatReplacesTheOneWithTheKeysTakesThem)
{
    pane()->viewModel()->changeViewMode(ViewMode::column);
    ASSERT_TRUE(waitUntil([&] { return fileView() && fileView()->mode() == ViewMode::column; }));
    ASSERT_TRUE(pane()->enterDropZoneMode());
    ASSERT_TRUE(waitUntil([&] { return fileView() && fileView()->mode() != ViewMode::column; }));
    pane()->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return inFileView(QApplication::focusWidget()); }));
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));

    controller->activePaneForNavigation()->viewModel()->navigate(url(tree.root()), true);
    ASSERT_TRUE(waitUntil([&] { return fileView() && fileView()->mode() == ViewMode::column; }));
    drainEvents();
    elsewhere.hide();
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
    EXPECT_TRUE(waitUntil([&] { return inFileView(QApplication::focusWidget()); }))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

// While the sidebar holds the keys, its current row draws the focus mark, selected or not: a
// click on the Trash gives the sidebar the keys, and the pane sent elsewhere then (Go to Folder)
// clears the sidebar's selection; the row the arrows start from still shows the keys.
TEST_F(WindowFocusTest, TheSidebarsCurrentRowShowsTheKeysWithoutASelection)
{
    ASSERT_TRUE(Trash::ensureHomeTrash());
    SidebarOutlineView *outline = controller->splitViewController()->sidebarViewController()->outlineView();
    SidebarItemModel *model = outline->sidebarModel();
    QModelIndex trash;
    ASSERT_TRUE(waitUntil([&] {
        for (const SidebarItemPtr &header : model->items())
            for (const SidebarItemPtr &item : header->children)
                if (item->systemItemID == SystemSidebarItemID::trash)
                    trash = model->indexOf(item.get());
        return trash.isValid();
    }));
    outline->scrollTo(trash);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(trash).center());
    ASSERT_TRUE(waitUntil([&] {
        return outline->hasFocus() && FilePath::standardizedUrl(pane()->viewModel()->currentURL())
                                          == FilePath::standardizedUrl(QUrl::fromLocalFile(Trash::homeFilesFolder()));
    }));
    controller->activePaneForNavigation()->viewModel()->navigate(url(tree.root()), true);
    ASSERT_TRUE(waitUntil([&] { return outline->selectionModel()->selectedRows().isEmpty(); }));
    drainEvents();
    ASSERT_TRUE(outline->hasFocus());
    const QModelIndex current = outline->currentIndex();
    ASSERT_TRUE(current.isValid());
    controller->window()->setAttribute(Qt::WA_KeyboardFocusChange, false); // as after the click

    // The mark is a ring along the row's edges: the row's edge differs from its middle.
    const QRect row = outline->visualRect(current);
    const QImage shown = outline->viewport()->grab().toImage();
    const QColor inside = shown.pixelColor(row.right() - 12, row.center().y());
    int marked = 0;
    for (int x = row.left(); x <= row.left() + 3; ++x)
        marked = std::max(marked, std::abs(shown.pixelColor(x, row.center().y()).lightness() - inside.lightness()));
    EXPECT_GT(marked, 40) << "the current row draws the focus mark";
}

} // namespace

namespace {

QList<std::pair<QObject *, int>> recordedFocus;
int recordedOthers = 0;
void recordFocus(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus)
        recordedFocus.append({event->object(), event->child()});
    else
        ++recordedOthers;
}

// What the accessibility bridge hears of the focus follows the keys. Qt's item views tell of a
// focus move at every change of their current row, the keys in them or not (a result the program
// selects in a pane while a popup holds the keys, a row in the inactive pane). The handler the
// program installs passes such a move on only while the view holds the keys; the focus moves of
// other widgets always. (Qt sends these events only to an active bridge, so the case hands the
// installed handler what Qt's views send.)
TEST_F(WindowFocusTest, TheBridgeHearsOfAViewsRowsOnlyWhileTheViewHoldsTheKeys)
{
    recordedFocus.clear();
    recordedOthers = 0;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(recordFocus);
    auto filter = std::make_unique<ScreenReaderFocus>();
    const auto restore = qScopeGuard([&] {
        filter.reset();
        QAccessible::installUpdateHandler(before);
    });
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(installed);
    ASSERT_NE(installed, recordFocus);

    MainSplitViewController *split = controller->splitViewController();
    auto *right = qobject_cast<PaneContainerWindowPane *>(split->rightPaneContainer())->container();
    ASSERT_TRUE(right->viewModel()->navigate(url(tree.root()), true));
    ASSERT_TRUE(waitUntil([&] { return right->fileView() && !right->viewModel()->items().isEmpty(); }));
    ASSERT_TRUE(selectAWithTheKeysInTheView());
    auto *view = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
    QAbstractItemView *inactive = nullptr;
    // The other pane's view shows a turn after its items are listed.
    ASSERT_TRUE(waitUntil([&] {
        for (QAbstractItemView *each : right->fileView()->widget()->findChildren<QAbstractItemView *>())
            if (each->isVisible())
                inactive = each;
        return inactive != nullptr;
    }));
    // A view's current row changed, as Qt's views tell it; a widget took the focus.
    const auto rowChanged = [&](QAbstractItemView *of) {
        QAccessibleEvent event(of, QAccessible::Focus);
        event.setChild(1);
        installed(&event);
    };
    const auto focusMoved = [&](QWidget *to) {
        QAccessibleEvent event(to, QAccessible::Focus);
        installed(&event);
    };
    const auto heard = [](QObject *object) {
        return std::count_if(recordedFocus.cbegin(), recordedFocus.cend(),
                             [object](const std::pair<QObject *, int> &focus) { return focus.first == object; });
    };

    rowChanged(view);
    EXPECT_EQ(heard(view), 1) << "the view with the keys";
    rowChanged(inactive);
    EXPECT_EQ(heard(inactive), 0) << "the inactive pane's view";
    // A column view holds the keys only while its columns are built anew (Go to Folder): the
    // column that takes them next is announced, not the view, an unnamed part of the window.
    ColumnViewController columns(nullptr, {});
    focusMoved(&columns);
    EXPECT_EQ(heard(&columns), 0) << "the column view holding the keys in passing";

    // A popup with a focused button holds the keys.
    QFrame popup(controller->window(), Qt::Popup);
    auto *button = new QPushButton(QStringLiteral("Act"), &popup);
    popup.resize(120, 60);
    popup.show();
    button->setFocus(Qt::PopupFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == &popup && button->hasFocus(); }));
    recordedFocus.clear();
    focusMoved(button);
    rowChanged(view);
    focusMoved(view);
    EXPECT_EQ(heard(button), 1);
    EXPECT_EQ(heard(view), 0) << "the view's row while the popup holds the keys";

    popup.close();
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget() && inFileView(QApplication::focusWidget()); }));
    rowChanged(view);
    EXPECT_EQ(heard(view), 1) << "the view's row once the popup closed";
    // An event of another kind always goes on.
    popup.show();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == &popup; }));
    QAccessibleEvent selection(view, QAccessible::Selection);
    installed(&selection);
    EXPECT_EQ(recordedOthers, 1);
}

} // namespace
