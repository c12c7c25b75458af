#include "window/MainWindowController.h"

#include "WindowFixture.h"

#include "dropzone/DropZoneManager.h"
#include "model/Settings.h"
#include "model/ui/ApplicationAppearance.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "window/DropZoneToolbarContainerView.h"
#include "window/MainSplitViewController.h"
#include "window/MainToolbarItems.h"
#include "window/SegmentedControl.h"
#include "window/StatusLookups.h"
#include "window/ToolbarCustomizationDialog.h"
#include "window/VellumarchWindow.h"
#include "support/EventLoop.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainToolbarTest : public WindowFixture
{
protected:
    std::unique_ptr<MainWindowController> controller;

    void TearDown() override
    {
        controller.reset();
        WindowFixture::TearDown();
    }

    MainWindowController &open()
    {
        controller = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
        controller->showWindow();
        return *controller;
    }

    WindowPane *pane() const { return controller->activePane(); }

    // Selects the listed items of the active pane with these names.
    void select(const QStringList &names)
    {
        BrowserViewModel *model = pane()->viewModel();
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!model->isLoading() && model->items().size() >= names.size()); }, 10000));
        FileItemSet selection;
        for (const FileItemPtr &item : model->items()) {
            if (names.contains(item->name()))
                selection.insert(item);
        }
        model->setSelectedItems(selection);
        controller->refreshStatusBar();
    }

    void showFolder(const QString &path)
    {
        ASSERT_TRUE(pane()->viewModel()->navigate(url(path), true));
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!pane()->viewModel()->isLoading()); }, 10000));
    }
};

TEST_F(MainToolbarTest, TheToolbarOffersItsDefaultAndAllowedItemsAndKeepsTheUsersArrangement)
{
    using namespace MainToolbarItems;
    EXPECT_EQ(defaultItemIdentifiers(), (QStringList{navigation, flexibleSpace, viewMode, space, threePaneMode, tag,
                                                     smartRename, space, search, share, space, progress}));
    EXPECT_EQ(allowedItemIdentifiers(),
              (QStringList{navigation, viewMode, threePaneMode, hiddenFiles, tag, smartRename, progress, search, share,
                           action, newFolder, newFile, flexibleSpace, space}));

    open();
    EXPECT_EQ(controller->toolbarItemIdentifiers(), defaultItemIdentifiers());
    EXPECT_TRUE(controller->toolbarItem(progress));
    EXPECT_FALSE(controller->toolbarItem(hiddenFiles));
    EXPECT_EQ(static_cast<QWidget *>(controller->progressToolbarView()), controller->toolbar()->widgetForAction(controller->toolbarItem(progress)));

    // The customisation dialog adds an item and stores the arrangement for every window.
    MainWindowController second(false, std::nullopt, std::nullopt);
    ToolbarCustomizationDialog dialog(controller->toolbarItemIdentifiers());
    for (int row = 0; row < dialog.availableList()->count(); ++row) {
        if (dialog.availableList()->item(row)->data(Qt::UserRole).toString() == hiddenFiles)
            dialog.availableList()->setCurrentRow(row);
    }
    dialog.shownList()->setCurrentRow(0);
    dialog.addSelected();
    EXPECT_EQ(dialog.itemIdentifiers().mid(0, 2), (QStringList{navigation, hiddenFiles}));
    storeItemIdentifiers(UserDefaults::shared(), dialog.itemIdentifiers());
    NotificationCenter::shared().post(configurationChanged);
    EXPECT_EQ(controller->toolbarItemIdentifiers().mid(0, 2), (QStringList{navigation, hiddenFiles}));
    EXPECT_EQ(second.toolbarItemIdentifiers(), controller->toolbarItemIdentifiers());
    EXPECT_TRUE(controller->hiddenFilesToolbarButton());

    // Unknown and repeated items in the stored list are left out; spaces may repeat.
    UserDefaults::shared().setValue(defaultsKey, QVariantList{tag, QStringLiteral("GoneItem"), tag, space, space});
    EXPECT_EQ(storedItemIdentifiers(UserDefaults::shared()), (QStringList{tag, space, space}));
    dialog.restoreDefaults();
    EXPECT_EQ(dialog.itemIdentifiers(), defaultItemIdentifiers());
}

TEST_F(MainToolbarTest, SelectionAndFolderDecideWhichButtonsAreEnabled)
{
    tree.file("folder/a.txt");
    tree.file("folder/b.txt");
    MainToolbarItems::storeItemIdentifiers(UserDefaults::shared(), MainToolbarItems::allowedItemIdentifiers());
    open();
    showFolder(tree.path("folder"));
    controller->refreshStatusBar();
    EXPECT_TRUE(controller->actionToolbarButton()->isEnabled());
    EXPECT_TRUE(controller->newFolderToolbarButton()->isEnabled());
    EXPECT_TRUE(controller->newFileToolbarButton()->isEnabled());
    for (QToolButton *button : {controller->tagToolbarButton(), controller->smartRenameToolbarButton(),
                                controller->shareToolbarButton()})
        EXPECT_FALSE(button->isEnabled());

    select({QStringLiteral("a.txt")});
    for (QToolButton *button : {controller->tagToolbarButton(), controller->smartRenameToolbarButton(),
                                controller->shareToolbarButton()})
        EXPECT_TRUE(button->isEnabled());

    // In the drop zone (and in the Trash) no new items, also with a selection.
    pane()->enterDropZoneMode();
    controller->refreshStatusBar();
    EXPECT_FALSE(controller->newFolderToolbarButton()->isEnabled());
    EXPECT_FALSE(controller->newFileToolbarButton()->isEnabled());
    EXPECT_TRUE(controller->actionToolbarButton()->isEnabled());
    // A button built while the pane shows the drop zone starts disabled.
    controller->rebuildToolbar();
    EXPECT_FALSE(controller->newFolderToolbarButton()->isEnabled());
}

TEST_F(MainToolbarTest, TheViewModeControlStartsFromTheStoredViewModeAndMovesTheDropZone)
{
    struct Case
    {
        qint64 stored;
        int segment;
    };
    for (const Case &c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 2}}) {
        WindowState state = Settings::shared().windowState();
        state.viewMode = c.stored;
        Settings::shared().setWindowState(state);
        MainWindowController window(false, std::nullopt, std::nullopt);
        EXPECT_EQ(window.viewModeControl()->selectedSegment(), c.segment) << c.stored;
    }

    open();
    MainSplitViewController *split = controller->splitViewController();
    WindowPane *left = split->leftPaneContainer();
    WindowPane *right = split->rightPaneContainer();
    split->paneContainerDidBecomeActive(left);
    controller->viewModeChanged(3);
    EXPECT_TRUE(left->isDropZoneMode());
    EXPECT_EQ(controller->viewModeControl()->selectedSegment(), 3);

    // The drop zone moves to the right pane; the left one returns to its folder.
    split->paneContainerDidBecomeActive(right);
    controller->viewModeChanged(3);
    EXPECT_FALSE(left->isDropZoneMode());
    EXPECT_TRUE(right->isDropZoneMode());
    EXPECT_EQ(split->dropZonePaneContainer(), right);

    // The list segment takes the pane out of the drop zone, into the list view.
    right->viewModel()->changeViewMode(ViewMode::icon);
    controller->viewModeChanged(0);
    EXPECT_FALSE(right->isDropZoneMode());
    EXPECT_EQ(right->viewModel()->viewMode(), ViewMode::list);
    EXPECT_EQ(Settings::shared().windowState().viewMode, 0);
}

TEST_F(MainToolbarTest, ToolbarBackAndForwardKeepTheDropZone)
{
    tree.folder("one");
    tree.folder("two");
    open();
    showFolder(tree.path("one"));
    showFolder(tree.path("two"));
    pane()->enterDropZoneMode();
    controller->navigationAction(0);
    EXPECT_TRUE(pane()->isDropZoneMode());
    EXPECT_EQ(pane()->viewModel()->historyIndex(), int(pane()->viewModel()->navigationHistory().size()) - 2);
    controller->navigationAction(1);
    EXPECT_TRUE(pane()->isDropZoneMode());
    EXPECT_EQ(pane()->viewModel()->historyIndex(), int(pane()->viewModel()->navigationHistory().size()) - 1);
    // The Go menu's way leaves the drop zone.
    controller->activePaneForNavigation();
    EXPECT_FALSE(pane()->isDropZoneMode());
}

TEST_F(MainToolbarTest, TheDropZoneBadgeCountsWaitingItemsAndShowsAtMost99Plus)
{
    const QString folder = DropZoneManager::shared().dropZoneFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList ownFiles = {"dropzone_metadata.json", "README.txt", ".noindex", "Icon\r"};
    // The drop zone is the process's: the case counts from a zone without items, and takes the
    // item it adds with it.
    const auto removeItems = [&] {
        for (const QFileInfo &item : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (ownFiles.contains(item.fileName()))
                continue;
            if (item.isDir() && !item.isSymLink())
                QDir(item.filePath()).removeRecursively();
            else
                QFile::remove(item.filePath());
        }
    };
    removeItems();
    const auto leaveNoItems = qScopeGuard(removeItems);
    for (const QString &own : ownFiles)
        QFile(folder + QLatin1Char('/') + own).open(QIODevice::WriteOnly);
    EXPECT_EQ(StatusLookups::dropZoneItemCount(QFile::encodeName(folder)), 0);
    QFile(folder + QStringLiteral("/.hidden-item")).open(QIODevice::WriteOnly);
    EXPECT_EQ(StatusLookups::dropZoneItemCount(QFile::encodeName(folder)), 1);
    EXPECT_EQ(StatusLookups::dropZoneItemCount("/nonexistent/drop"), 0);

    open();
    DropZoneToolbarContainerView *container = controller->dropZoneToolbarContainer();
    waitUntil([&] { return (container->badgeCount()) == (1); });
    ASSERT_EQ(container->badgeCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(container->badge()->isVisible()); }));
    EXPECT_EQ(container->badge()->parentWidget(), controller->window());
    EXPECT_EQ(container->badgeLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(container->badge()->width(), DropZoneToolbarContainerView::badgeMinimumWidth);
    EXPECT_EQ(container->badge()->height(), DropZoneToolbarContainerView::badgeHeight);
    const QPoint corner = container->mapTo(controller->window(), QPoint(container->width(), 0));
    EXPECT_EQ(container->badge()->geometry().right() + 1, corner.x());
    EXPECT_EQ(container->badge()->y(), corner.y() - 3);

    // The counts come from the drop zone itself: any folder change recounts it, so a count set
    // by hand would not last.
    const auto holdItems = [&](int count) {
        removeItems();
        for (int i = 0; i < count; ++i)
            QFile(folder + QStringLiteral("/item-%1").arg(i)).open(QIODevice::WriteOnly);
        controller->updateDropZoneBadgeCount();
    };
    holdItems(99);
    ASSERT_TRUE(waitUntil([&] { return container->badgeLabel()->text() == QStringLiteral("99"); }));
    const int twoDigits = container->badge()->width();
    EXPECT_GE(twoDigits, DropZoneToolbarContainerView::badgeMinimumWidth);
    holdItems(100);
    ASSERT_TRUE(waitUntil([&] { return container->badgeLabel()->text() == QStringLiteral("99+"); }));
    EXPECT_GT(container->badge()->width(), twoDigits);
    holdItems(0);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(container->badge()->isHidden()); }));
    holdItems(1);

    // Turned off in the settings the count is 0 whatever the drop zone holds.
    Settings::shared().setShowDropZoneToolbarBadgeCount(false);
    controller->updateDropZoneBadgeCount();
    EXPECT_EQ(container->badgeCount(), 0);
    Settings::shared().setShowDropZoneToolbarBadgeCount(true);
    waitUntil([&] { return (container->badgeCount()) == (1); });
    ASSERT_EQ(container->badgeCount(), 1);

    // A hidden toolbar or a minimised window hides the bubble.
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(container->badge()->isVisible()); }));
    controller->toolbar()->hide();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(container->badge()->isHidden()); }));
    controller->toolbar()->show();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(container->badge()->isVisible()); }));
    controller->window()->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(container->badge()->isHidden()); }));
}

// The view control is the only way to switch views, so the keys work it: Tab stops on its
// selected segment, Left and Right move between segments without acting, Space or Return
// switches the active pane's view. A toolbar button acts on Return as on Space, and a click on
// either leaves the keys where they were.
TEST_F(MainToolbarTest, TheViewControlAndTheButtonsWorkFromTheKeys)
{
    open();
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
    WindowPane *active = controller->splitViewController()->paneToActOn();
    SegmentedControl *views = controller->viewModeControl();
    ASSERT_EQ(active->viewModel()->viewMode(), ViewMode::list);
    const auto keysOn = [&](int segment) { return QApplication::focusWidget() == views->segmentButton(segment); };

    views->takeKeys();
    ASSERT_TRUE(waitUntil([&] { return keysOn(0); }));
    // keysOnSegment -1: the new view may take the keys (the column view takes them as it shows).
    struct Step
    {
        Qt::Key key;
        int keysOnSegment;
        ViewMode mode;
    };
    const Step steps[] = {
        {Qt::Key_Left, 0, ViewMode::list},  {Qt::Key_Right, 1, ViewMode::list}, {Qt::Key_Space, 1, ViewMode::icon},
        {Qt::Key_Right, 2, ViewMode::icon}, {Qt::Key_Return, -1, ViewMode::column},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_TRUE(waitUntil([&] {
            return (step.keysOnSegment < 0 || keysOn(step.keysOnSegment)) && active->viewModel()->viewMode() == step.mode;
        }))
            << "view mode " << int(active->viewModel()->viewMode()) << ", keys on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    EXPECT_EQ(views->selectedSegment(), 2);

    QToolButton *threePanes = controller->threePaneModeButton();
    threePanes->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == threePanes; }));
    QTest::keyClick(threePanes, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return controller->splitViewController()->isThreePaneMode(); }));

    for (QWidget *control : {static_cast<QWidget *>(views->segmentButton(0)), static_cast<QWidget *>(threePanes)})
        EXPECT_FALSE(control->focusPolicy() & Qt::ClickFocus) << control->accessibleName().toStdString();
}

TEST_F(MainToolbarTest, TheThreePaneButtonShowsTheModeOfItsOwnWindow)
{
    open();
    MainWindowController other(false, std::nullopt, std::nullopt);
    EXPECT_FALSE(controller->threePaneModeButton()->isChecked());
    controller->threePaneModeAction();
    EXPECT_TRUE(controller->splitViewController()->isThreePaneMode());
    EXPECT_TRUE(controller->threePaneModeButton()->isChecked());
    EXPECT_EQ(controller->threePaneModeButton()->toolTip(), L10n::text(QStringLiteral("toolbar.threePane.switchToTwoPane")));
    EXPECT_FALSE(other.splitViewController()->isThreePaneMode());
    EXPECT_FALSE(other.threePaneModeButton()->isChecked());

    // Two-pane mode shows the split-window symbol mirrored top to bottom.
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixel(0, 0, qRgba(0, 0, 0, 255));
    const QImage flipped = MainWindowController::verticallyFlippedTemplateImage(source);
    EXPECT_EQ(qAlpha(flipped.pixel(0, 3)), 255);
    EXPECT_EQ(qAlpha(flipped.pixel(0, 0)), 0);
    EXPECT_FALSE(MainWindowController::threePaneToolbarImage(false).isNull());
    EXPECT_FALSE(MainWindowController::threePaneToolbarImage(true).isNull());
}

TEST_F(MainToolbarTest, TheHiddenFilesButtonFlipsEveryPaneOfEveryWindow)
{
    MainToolbarItems::storeItemIdentifiers(UserDefaults::shared(), {MainToolbarItems::hiddenFiles});
    open();
    MainWindowController other(false, std::nullopt, std::nullopt);
    controller->toggleHiddenFilesFromToolbar();
    for (MainWindowController *window : {controller.get(), &other}) {
        for (WindowPane *each : window->splitViewController()->allPaneContainers())
            EXPECT_TRUE(each->viewModel()->showHiddenFiles());
    }
    waitUntil([&] { return (controller->hiddenFilesToolbarButton()->toolTip()) == (L10n::text(QStringLiteral("toolbar.hiddenFiles.hide"))); }, 5000);
    ASSERT_EQ(controller->hiddenFilesToolbarButton()->toolTip(), L10n::text(QStringLiteral("toolbar.hiddenFiles.hide")));
}

// The colour of the symbol's painted pixels (none: invalid).
QColor symbolColour(const QToolButton &button)
{
    const QImage image = button.icon().pixmap(QSize(32, 32)).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return image.pixelColor(x, y);
    return {};
}

// The layout and hidden-files symbols are pictures in the button's text colour: a switch of
// the appearance while the window is open paints them in the new one.
TEST_F(MainToolbarTest, TintedSymbolsFollowTheAppearance)
{
    MainToolbarItems::storeItemIdentifiers(UserDefaults::shared(),
                                           {MainToolbarItems::threePaneMode, MainToolbarItems::hiddenFiles});
    open();
    // The window's palette stands for the application's: a test runs no event loop of its own, and
    // the application passes a new palette on to its widgets only while one runs.
    for (const QPalette &palette : {ApplicationAppearance::darkPalette(), ApplicationAppearance::lightPalette()}) {
        controller->window()->setPalette(palette);
        for (QToolButton *button : {controller->threePaneModeButton(), controller->hiddenFilesToolbarButton()}) {
            SCOPED_TRACE(button->toolTip().toStdString());
            EXPECT_EQ(symbolColour(*button), palette.color(QPalette::ButtonText));
        }
    }
}

TEST_F(MainToolbarTest, TheToolbarSearchGoesToTheRightPaneAndTheFieldClearsWhenThatPaneLeavesSearch)
{
    tree.file("folder/match.txt");
    open();
    ASSERT_TRUE(controller->searchField());
    MainSplitViewController *split = controller->splitViewController();
    split->paneContainerDidBecomeActive(split->leftPaneContainer());
    controller->searchFieldTextChanged(QStringLiteral("match"));
    EXPECT_TRUE(split->rightPaneContainer()->viewModel()->isSearchMode());
    EXPECT_FALSE(split->leftPaneContainer()->viewModel()->isSearchMode());

    controller->searchField()->setText(QStringLiteral("match"));
    NotificationCenter::shared().post(AppNotification::searchModeExited, split->leftPaneContainer());
    EXPECT_EQ(controller->searchField()->text(), QStringLiteral("match"));
    NotificationCenter::shared().post(AppNotification::searchModeExited, split->rightPaneContainer());
    EXPECT_TRUE(controller->searchField()->text().isEmpty());

    controller->searchFieldTextChanged(QString());
    EXPECT_FALSE(split->rightPaneContainer()->viewModel()->isSearchMode());
}

// Emptying the field by hand ends the search; the field's own undo must still bring the text back.
TEST_F(MainToolbarTest, TheSearchFieldKeepsItsUndoWhenEmptyingItEndsTheSearch)
{
    tree.file("folder/hello.txt");
    open();
    QLineEdit *field = controller->searchField();
    ASSERT_TRUE(field);
    MainSplitViewController *split = controller->splitViewController();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("hello"));
    ASSERT_TRUE(split->rightPaneContainer()->viewModel()->isSearchMode());

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    ASSERT_TRUE(field->text().isEmpty());
    ASSERT_FALSE(split->rightPaneContainer()->viewModel()->isSearchMode());

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
}

} // namespace
