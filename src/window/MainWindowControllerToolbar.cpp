#include "window/MainWindowController.h"

#include "browser/BrowserViewModel.h"
#include "dropzone/DropZoneManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "platform/ui/SharingServicePicker.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarViewController.h"
#include "tags/TagColor.h"
#include "tags/TagManager.h"
#include "tags/ui/TagEditorPopover.h"
#include "tags/ui/TagEditorPopoverPresenter.h"
#include "window/ContentTabsViewController.h"
#include "window/DropZoneToolbarContainerView.h"
#include "window/KeyboardFocusChain.h"
#include "window/MainSplitViewController.h"
#include "window/MainToolbarItems.h"
#include "window/ProgressPopoverHost.h"
#include "window/ToolbarButton.h"
#include "window/SegmentedControl.h"
#include "window/StatusLookups.h"
#include "window/ToolbarCustomizationDialog.h"
#include "window/VellumarchWindow.h"
#include "window/WindowPane.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {
constexpr int toolbarButtonWidth = 36;
constexpr int toolbarButtonHeight = 24;
constexpr int viewModeItemWidth = 160;

// The symbol in one colour (the platform's template images take the label colour).
QIcon tintedSymbol(const QIcon &icon, const QColor &color)
{
    if (icon.isNull())
        return icon;
    QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

QIcon firstAvailableSymbol(const QStringList &names)
{
    for (const QString &name : names) {
        const QIcon icon = SymbolIcon::named(name);
        if (!icon.isNull())
            return icon;
    }
    return {};
}
} // namespace

// Accessors of the controls the toolbar built last (none while an item is not in the toolbar).

SegmentedControl *MainWindowController::viewModeControl() const
{
    return m_viewModeControl;
}

SegmentedControl *MainWindowController::navigationControl() const
{
    return m_navigationControl;
}

DropZoneToolbarContainerView *MainWindowController::dropZoneToolbarContainer() const
{
    return m_dropZoneToolbarContainer;
}

QToolButton *MainWindowController::threePaneModeButton() const
{
    return m_threePaneModeButton;
}

QToolButton *MainWindowController::hiddenFilesToolbarButton() const
{
    return m_hiddenFilesToolbarButton;
}

QToolButton *MainWindowController::actionToolbarButton() const
{
    return m_actionToolbarButton;
}

QToolButton *MainWindowController::newFolderToolbarButton() const
{
    return m_newFolderToolbarButton;
}

QToolButton *MainWindowController::newFileToolbarButton() const
{
    return m_newFileToolbarButton;
}

QToolButton *MainWindowController::tagToolbarButton() const
{
    return m_tagToolbarButton;
}

QToolButton *MainWindowController::smartRenameToolbarButton() const
{
    return m_smartRenameToolbarButton;
}

QToolButton *MainWindowController::shareToolbarButton() const
{
    return m_shareToolbarButton;
}

QLineEdit *MainWindowController::searchField() const
{
    return m_searchField;
}

bool MainWindowController::moveKeyboardFocus(bool forward)
{
    return KeyboardFocusChain::move(keyboardFocusStops(forward), QApplication::focusWidget(), forward);
}

QList<WindowPane *> MainWindowController::panesInTabOrder() const
{
    QList<WindowPane *> panes;
    if (m_splitViewController)
        for (WindowPane *pane : {m_splitViewController->leftPaneContainer(), m_splitViewController->rightPaneContainer(),
                                 m_splitViewController->bottomPaneContainer()})
            if (pane)
                panes << pane;
    return panes;
}

WindowPane *MainWindowController::iconSizeSliderPane(bool forward) const
{
    // The slider serves the active pane and shows only while that pane shows icons. Forward, its
    // stop comes right after that pane's, so Tab from the pane reaches it. Backward, Tab would
    // pass it for good: the stop before a pane is reached from the pane after it, which the
    // walk makes active first. So going back the slider stands after the last pane that shows
    // icons, and its step makes that pane active; only from the slider itself does Shift+Tab go
    // back to the pane it serves.
    WindowPane *served = m_splitViewController ? m_splitViewController->paneToActOn() : nullptr;
    if (forward || QApplication::focusWidget() == m_iconSizeSliderOverlay)
        return served;
    WindowPane *last = nullptr;
    for (WindowPane *pane : panesInTabOrder())
        if (pane->isVisible() && pane->iconViewController())
            last = pane;
    return last;
}

KeyboardFocusChain::Stop MainWindowController::iconSizeSliderStop(WindowPane *pane)
{
    KeyboardFocusChain::Stop stop = KeyboardFocusChain::control(m_iconSizeSliderOverlay);
    if (pane == m_splitViewController->paneToActOn())
        return stop;
    // The slider shows once the pane it is to serve is the active one.
    const QPointer<MainWindowController> self(this);
    const QPointer<WindowPane> served(pane);
    stop.shows = [self, served] { return self && served && self->isStatusBarShown() && served->iconViewController(); };
    stop.focus = [self, served] {
        if (!self || !served)
            return;
        self->m_splitViewController->paneContainerDidBecomeActive(served);
        self->refreshStatusBar();
        self->m_iconSizeSliderOverlay->setFocus(Qt::TabFocusReason);
    };
    return stop;
}

QList<KeyboardFocusChain::Stop> MainWindowController::keyboardFocusStops(bool forward)
{
    QList<KeyboardFocusChain::Stop> stops;
    WindowPane *sliderPane = m_iconSizeSliderOverlay ? iconSizeSliderPane(forward) : nullptr;
    for (WindowPane *pane : panesInTabOrder()) {
        stops.append(pane->keyboardStops());
        if (pane == sliderPane)
            stops.append(iconSizeSliderStop(pane));
    }
    if (m_splitViewController)
        if (SidebarViewController *sidebar = m_splitViewController->sidebarViewController())
            stops.append({sidebar, [sidebar] { sidebar->outlineView()->setFocus(Qt::TabFocusReason); }});
    // The toolbar's controls in the toolbar's order: the view control is the only way to switch
    // views, so every control is reached by the keys too.
    for (const QString &identifier : m_toolbarItemIdentifiers) {
        if (identifier == MainToolbarItems::search && m_searchField)
            stops.append(KeyboardFocusChain::control(m_searchField));
        else if (identifier == MainToolbarItems::progress && m_progressToolbarView)
            stops.append({m_progressToolbarView, [view = m_progressToolbarView] {
                              view->keyboardControl()->setFocus(Qt::TabFocusReason);
                          }});
        else if (const std::optional<KeyboardFocusChain::Stop> stop = toolbarControlStop(identifier))
            stops.append(*stop);
    }
    return stops;
}

std::optional<KeyboardFocusChain::Stop> MainWindowController::toolbarControlStop(const QString &identifier) const
{
    QAction *item = m_toolbarItems.value(identifier);
    QWidget *widget = item && m_toolbar ? m_toolbar->widgetForAction(item) : nullptr;
    if (!widget)
        return std::nullopt;
    auto *segments = qobject_cast<SegmentedControl *>(widget);
    if (!segments)
        segments = widget->findChild<SegmentedControl *>();
    if (segments) {
        const QPointer<SegmentedControl> control(segments);
        return KeyboardFocusChain::Stop{
            segments, [control] { if (control) control->takeKeys(); },
            [control] { return control && control->isVisible() && control->acceptsKeys(); }};
    }
    if (auto *button = qobject_cast<ToolbarButton *>(widget))
        return KeyboardFocusChain::control(button);
    return std::nullopt;
}

ProgressToolbarItemView *MainWindowController::progressToolbarView() const
{
    return m_progressToolbarView;
}

ProgressPopoverHost *MainWindowController::progressPopover() const
{
    return m_progressPopover;
}

// Toolbar.

void MainWindowController::setupToolbar()
{
    m_toolbar = new QToolBar(m_window);
    m_toolbar->setObjectName(MainToolbarItems::defaultsKey);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->toggleViewAction()->setVisible(false);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    rebuildToolbar();
}

void MainWindowController::rebuildToolbar()
{
    const QList<QAction *> old = m_toolbar->actions();
    for (QAction *action : old) {
        m_toolbar->removeAction(action);
        action->deleteLater();
    }
    m_toolbarItems.clear();
    m_toolbarItemIdentifiers = MainToolbarItems::storedItemIdentifiers(UserDefaults::shared());
    for (const QString &identifier : std::as_const(m_toolbarItemIdentifiers)) {
        if (MainToolbarItems::isSpace(identifier)) {
            auto *spacer = new QWidget;
            if (identifier == MainToolbarItems::flexibleSpace)
                spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            else
                spacer->setFixedWidth(16);
            m_toolbar->addWidget(spacer);
            continue;
        }
        QString label;
        QString toolTip;
        QWidget *view = makeToolbarItemView(identifier, &label, &toolTip);
        if (!view)
            continue;
        QAction *item = m_toolbar->addWidget(view);
        item->setText(label);
        item->setToolTip(toolTip);
        item->setObjectName(identifier);
        m_toolbarItems.insert(identifier, item);
        if (identifier == MainToolbarItems::viewMode && m_dropZoneToolbarContainer) {
            m_dropZoneToolbarContainer->setToolbarItem(m_toolbar, item);
            m_dropZoneToolbarContainer->setOwnerWindow(m_window);
            updateDropZoneBadgeCount();
        }
        if (identifier == MainToolbarItems::threePaneMode)
            updateThreePaneModeButton();
        if (identifier == MainToolbarItems::hiddenFiles)
            updateHiddenFilesToolbarButton();
    }
    // The new buttons start with the state their rules give now.
    updateToolbarButtonsEnabled();
}

QAction *MainWindowController::toolbarItem(const QString &identifier) const
{
    return m_toolbarItems.value(identifier);
}

void MainWindowController::showToolbarCustomization()
{
    auto *dialog = new ToolbarCustomizationDialog(m_toolbarItemIdentifiers, m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (m_dropZoneToolbarContainer)
        m_dropZoneToolbarContainer->scheduleBadgeLayout();
    const QPointer<MainWindowController> controller = this;
    connect(dialog, &QDialog::accepted, this, [dialog] {
        MainToolbarItems::storeItemIdentifiers(UserDefaults::shared(), dialog->itemIdentifiers());
        NotificationCenter::shared().post(MainToolbarItems::configurationChanged);
    });
    connect(dialog, &QObject::destroyed, this, [controller] {
        if (controller && controller->m_dropZoneToolbarContainer)
            controller->m_dropZoneToolbarContainer->scheduleBadgeLayout();
    });
    dialog->open();
}

QToolButton *MainWindowController::makeToolbarButton(const QString &symbol, const QString &accessibilityKey,
                                                     void (MainWindowController::*action)())
{
    auto *button = new ToolbarButton;
    button->setFixedSize(toolbarButtonWidth, toolbarButtonHeight);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    if (!symbol.isEmpty())
        button->setIcon(firstAvailableSymbol(symbol.split(QLatin1Char('|'))));
    if (!accessibilityKey.isEmpty())
        button->setAccessibleName(L10n::text(accessibilityKey));
    connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    return button;
}

QWidget *MainWindowController::makeToolbarItemView(const QString &identifier, QString *label, QString *toolTip)
{
    namespace Items = MainToolbarItems;
    const auto text = [](const char *key) { return L10n::text(QString::fromLatin1(key)); };
    if (identifier == Items::navigation) {
        *label = text("toolbar.navigation");
        return makeNavigationItem();
    }
    if (identifier == Items::viewMode) {
        *label = text("menu.view");
        *toolTip = text("toolbar.viewMode.toggle");
        return makeViewModeItem();
    }
    if (identifier == Items::threePaneMode) {
        *label = text("toolbar.threePane.short");
        *toolTip = text("toolbar.threePane.toggleShortcut");
        return makeThreePaneModeItem();
    }
    if (identifier == Items::hiddenFiles) {
        *label = text("toolbar.hiddenFiles");
        return makeHiddenFilesItem();
    }
    if (identifier == Items::action) {
        *label = *toolTip = text("toolbar.action");
        m_actionToolbarButton = makeToolbarButton(QStringLiteral("ellipsis"), QStringLiteral("toolbar.action"),
                                                  &MainWindowController::actionMenuToolbarAction);
        m_actionToolbarButton->setToolTip(*toolTip);
        return m_actionToolbarButton;
    }
    if (identifier == Items::newFolder) {
        *label = *toolTip = text("menu.newFolder");
        m_newFolderToolbarButton = makeToolbarButton(QStringLiteral("folder.badge.plus"), QStringLiteral("menu.newFolder"),
                                                     &MainWindowController::newFolderToolbarAction);
        m_newFolderToolbarButton->setToolTip(*toolTip);
        return m_newFolderToolbarButton;
    }
    if (identifier == Items::newFile) {
        *label = *toolTip = text("menu.newFile");
        m_newFileToolbarButton =
            makeToolbarButton(QStringLiteral("rectangle.portrait.badge.plus|doc.badge.plus"),
                              QStringLiteral("menu.newFile"), &MainWindowController::newFileToolbarAction);
        m_newFileToolbarButton->setToolTip(*toolTip);
        return m_newFileToolbarButton;
    }
    if (identifier == Items::tag) {
        *label = text("menu.tag");
        *toolTip = text("toolbar.tag.applyToSelection");
        m_tagToolbarButton =
            makeToolbarButton(QStringLiteral("tag"), QStringLiteral("menu.tag"), &MainWindowController::tagAction);
        m_tagToolbarButton->setToolTip(*toolTip);
        return m_tagToolbarButton;
    }
    if (identifier == Items::smartRename) {
        *label = text("menu.smartRename");
        *toolTip = text("toolbar.smartRename.tooltip");
        m_smartRenameToolbarButton =
            makeToolbarButton(QStringLiteral("list.bullet.badge.ellipsis|list.bullet|pencil"),
                              QStringLiteral("menu.smartRename"), &MainWindowController::smartRenameAction);
        m_smartRenameToolbarButton->setToolTip(*toolTip);
        return m_smartRenameToolbarButton;
    }
    if (identifier == Items::progress) {
        *label = text("toolbar.progress");
        return makeProgressItem();
    }
    if (identifier == Items::search) {
        return makeSearchItem();
    }
    if (identifier == Items::share) {
        *label = text("menu.share");
        m_shareToolbarButton = makeToolbarButton(QStringLiteral("square.and.arrow.up"), QStringLiteral("menu.share"),
                                                 &MainWindowController::shareAction);
        return m_shareToolbarButton;
    }
    return nullptr;
}

QWidget *MainWindowController::makeNavigationItem()
{
    auto *control = new SegmentedControl(2, SegmentedControl::Tracking::momentary, toolbarButtonWidth);
    control->setSegmentIcon(0, SymbolIcon::named(QStringLiteral("chevron.left")), L10n::text(QStringLiteral("menu.go.back")));
    control->setSegmentIcon(1, SymbolIcon::named(QStringLiteral("chevron.right")),
                            L10n::text(QStringLiteral("menu.go.forward")));
    connect(control, &SegmentedControl::segmentClicked, this, &MainWindowController::navigationAction);
    m_navigationControl = control;
    return control;
}

QWidget *MainWindowController::makeViewModeItem()
{
    auto *control = new SegmentedControl(4, SegmentedControl::Tracking::selectOne, viewModeItemWidth / 4 - 2);
    const char *symbols[] = {"list.bullet", "square.grid.2x2", "rectangle.split.3x1", "tray.and.arrow.down"};
    const char *keys[] = {"paneMode.list", "paneMode.icon", "paneMode.column", "paneMode.dropZone"};
    for (int segment = 0; segment < 4; ++segment) {
        const QString text = L10n::text(QString::fromLatin1(keys[segment]));
        control->setSegmentIcon(segment, SymbolIcon::named(QString::fromLatin1(symbols[segment])), text);
        control->setSegmentToolTip(segment, text);
    }
    control->setSelectedSegment(int(std::min<qint64>(Settings::shared().windowState().viewMode, 2)));
    connect(control, &SegmentedControl::segmentClicked, this, &MainWindowController::viewModeChanged);
    m_viewModeControl = control;

    auto *container = new DropZoneToolbarContainerView;
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    container->setFixedSize(viewModeItemWidth, toolbarButtonHeight);
    m_dropZoneToolbarContainer = container;
    return container;
}

QWidget *MainWindowController::makeThreePaneModeItem()
{
    auto *button = makeToolbarButton(QString(), QStringLiteral("toolbar.threePane.short"), &MainWindowController::threePaneModeAction);
    button->setCheckable(true);
    button->setChecked(Settings::shared().windowState().isThreePaneMode);
    button->setToolTip(L10n::text(QStringLiteral("toolbar.threePane.toggleShortcut")));
    // A click leaves the state to the window's answer, not to the button's own toggling.
    connect(button, &QToolButton::clicked, this, [this] { updateThreePaneModeButton(); });
    m_threePaneModeButton = button;
    return button;
}

QWidget *MainWindowController::makeHiddenFilesItem()
{
    m_hiddenFilesToolbarButton =
        makeToolbarButton(QString(), QString(), &MainWindowController::toggleHiddenFilesFromToolbar);
    return m_hiddenFilesToolbarButton;
}

QWidget *MainWindowController::makeSearchItem()
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(L10n::text(QStringLiteral("toolbar.search.placeholder")));
    // The placeholder goes once text is typed; screen readers keep the field's name.
    field->setAccessibleName(L10n::text(QStringLiteral("toolbar.search.placeholder")));
    field->setClearButtonEnabled(true);
    field->setFixedWidth(200);
    connect(field, &QLineEdit::textEdited, this, &MainWindowController::searchFieldTextChanged);
    m_searchField = field;
    return field;
}

QWidget *MainWindowController::makeProgressItem()
{
    auto *view = new ProgressToolbarItemView;
    view->setFixedSize(toolbarButtonWidth, toolbarButtonHeight);
    setProgressToolbarView(view);
    return view;
}

QIcon MainWindowController::threePaneToolbarImage(bool isThreePaneMode)
{
    if (isThreePaneMode) {
        const QIcon on = SymbolIcon::named(QStringLiteral("rectangle.split.2x1"));
        if (!on.isNull())
            return on;
    }
    const QIcon off = SymbolIcon::named(QStringLiteral("uiwindow.split.2x1"));
    if (off.isNull())
        return {};
    return QIcon(QPixmap::fromImage(verticallyFlippedTemplateImage(off.pixmap(QSize(32, 32)).toImage())));
}

QImage MainWindowController::verticallyFlippedTemplateImage(const QImage &image)
{
    return image.mirrored(false, true);
}

void MainWindowController::updateThreePaneModeButton()
{
    if (!m_threePaneModeButton)
        return;
    const bool on = m_splitViewController ? m_splitViewController->isThreePaneMode()
                                          : Settings::shared().windowState().isThreePaneMode;
    m_threePaneModeButton->setChecked(on);
    const QPalette palette = m_threePaneModeButton->palette();
    m_threePaneModeButton->setIcon(
        tintedSymbol(threePaneToolbarImage(on), on ? palette.color(QPalette::Highlight) : palette.color(QPalette::ButtonText)));
    const QString toolTip = L10n::text(on ? QStringLiteral("toolbar.threePane.switchToTwoPane")
                                          : QStringLiteral("toolbar.threePane.switchToThreePane"));
    m_threePaneModeButton->setToolTip(toolTip);
    if (QAction *item = toolbarItem(MainToolbarItems::threePaneMode))
        item->setToolTip(toolTip);
}

void MainWindowController::updateHiddenFilesToolbarButton()
{
    if (!m_hiddenFilesToolbarButton)
        return;
    const bool showing = m_splitViewController && showsHiddenFiles();
    const QPalette palette = m_hiddenFilesToolbarButton->palette();
    m_hiddenFilesToolbarButton->setIcon(tintedSymbol(SymbolIcon::named(showing ? QStringLiteral("eye.fill")
                                                                               : QStringLiteral("eye")),
                                                     showing ? palette.color(QPalette::Highlight)
                                                             : palette.color(QPalette::ButtonText)));
    m_hiddenFilesToolbarButton->setAccessibleName(L10n::text(QStringLiteral("menu.showHiddenFiles")));
    const QString toolTip = L10n::text(showing ? QStringLiteral("toolbar.hiddenFiles.hide")
                                               : QStringLiteral("toolbar.hiddenFiles.show"));
    m_hiddenFilesToolbarButton->setToolTip(toolTip);
    if (QAction *item = toolbarItem(MainToolbarItems::hiddenFiles))
        item->setToolTip(toolTip);
}

void MainWindowController::retintToolbarSymbol(const QObject *button)
{
    // These two symbols are pictures painted in one colour of the palette; the other symbols take
    // the palette's colour as they are drawn. A new appearance paints the pictures anew.
    if (button == m_threePaneModeButton)
        updateThreePaneModeButton();
    else if (button == m_hiddenFilesToolbarButton)
        updateHiddenFilesToolbarButton();
}

void MainWindowController::syncToolbarWithActivePane()
{
    WindowPane *pane = activePane();
    if (m_viewModeControl)
        m_viewModeControl->setSelectedSegment(pane->isDropZoneMode() ? 3 : int(pane->viewModel()->viewMode()));
    updateThreePaneModeButton();
    updateWindowTitle();
}

void MainWindowController::updateDropZoneBadgeCount()
{
    if (!m_dropZoneToolbarContainer)
        return;
    const quint64 generation = ++m_badgeCountGeneration;
    if (!Settings::shared().showDropZoneToolbarBadgeCount()) {
        m_dropZoneToolbarContainer->setBadgeCount(0);
        return;
    }
    const QByteArray folder = QFile::encodeName(DropZoneManager::shared().dropZoneFolderPath());
    const QPointer<MainWindowController> controller = this;
    StatusLookups::pool().start([controller, folder, generation] {
        const int count = StatusLookups::dropZoneItemCount(folder);
        MainQueue::async(nullptr, [controller, count, generation] {
            if (controller && generation == controller->m_badgeCountGeneration && controller->m_dropZoneToolbarContainer)
                controller->m_dropZoneToolbarContainer->setBadgeCount(count);
        });
    });
}

// Search field.

WindowPane *MainWindowController::searchTargetPane() const
{
    return Settings::shared().searchInRightPane() ? m_splitViewController->rightPaneContainer() : activePane();
}

void MainWindowController::searchFieldTextChanged(const QString &text)
{
    if (text.isEmpty())
        searchTargetPane()->exitSearchMode();
    else
        searchTargetPane()->updateSearchQuery(text);
}

void MainWindowController::searchFieldDidEndSearching()
{
    searchTargetPane()->exitSearchMode();
}

// Toolbar and window commands.

void MainWindowController::navigationAction(int segment)
{
    activePane()->cancelInlineRename();
    if (segment == 0)
        activePane()->viewModel()->goBack();
    else
        activePane()->goForward();
}

void MainWindowController::viewModeChanged(int segment)
{
    WindowPane *pane = activePane();
    pane->cancelInlineRename();
    WindowPane *dropZonePane = m_splitViewController->dropZonePaneContainer();
    if (segment >= 0 && segment <= 2) {
        const ViewMode mode = ViewMode(segment);
        if (pane->isDropZoneMode()) {
            if (dropZonePane)
                dropZonePane->leaveDropZoneMode(mode, true);
        } else {
            pane->viewModel()->changeViewMode(mode);
        }
    } else if (segment == 3 && !pane->isDropZoneMode()) {
        if (dropZonePane && dropZonePane != pane)
            dropZonePane->exitDropZoneMode();
        pane->enterDropZoneMode();
        m_splitViewController->assignDropZonePane(pane);
    }
    saveWindowState();
}

void MainWindowController::threePaneModeAction()
{
    activePane()->cancelInlineRename();
    NotificationCenter::shared().post(AppNotification::threePaneModeToggled, this);
}

void MainWindowController::toggleHiddenFilesFromToolbar()
{
    activePane()->cancelInlineRename();
    NotificationCenter::shared().post(AppNotification::toggleHiddenFiles);
}

void MainWindowController::newFolderToolbarAction()
{
    activePane()->cancelInlineRename();
    activePane()->createNewFolderAndRename();
}

void MainWindowController::newFileToolbarAction()
{
    activePane()->cancelInlineRename();
    activePane()->showNewFileMenu(m_newFileToolbarButton);
}

void MainWindowController::actionMenuToolbarAction()
{
    activePane()->cancelInlineRename();
    activePane()->showItemActionMenu(m_actionToolbarButton);
}

void MainWindowController::shareAction()
{
    activePane()->cancelInlineRename();
    const QList<QUrl> urls = selectedURLsOfActivePane();
    if (urls.isEmpty() || !m_shareToolbarButton)
        return;
    QMenu *menu = SharingServicePicker::makeMenu(urls, m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_shareToolbarButton->mapToGlobal(QPoint(0, m_shareToolbarButton->height() + 2)));
}

void MainWindowController::tagAction()
{
    activePane()->cancelInlineRename();
    const QList<QUrl> urls = selectedURLsOfActivePane();
    if (urls.isEmpty() || !m_tagToolbarButton)
        return;
    QMenu *menu = makeTagToolbarMenu(urls).release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_tagToolbarButton->mapToGlobal(QPoint(0, m_tagToolbarButton->height() + 2)));
}

void MainWindowController::smartRenameAction()
{
    activePane()->cancelInlineRename();
    activePane()->openSmartRename(m_smartRenameToolbarButton);
}

void MainWindowController::toggleWorkspaceTabBarVisibility()
{
    ContentTabsViewController *tabs = m_splitViewController->contentTabsViewController();
    if (tabs->tabs().size() >= 2)
        return;
    tabs->userTabBarVisible = !tabs->userTabBarVisible;
    tabs->updateTabBarVisibility(false);
}

// Tag menu.

std::unique_ptr<QMenu> MainWindowController::makeTagToolbarMenu(const QList<QUrl> &urls)
{
    auto menu = std::make_unique<QMenu>(L10n::text(QStringLiteral("menu.tag")));
    const TagColorList current = urls.isEmpty() ? TagColorList() : TagManager::shared().tagColors(urls.first());
    const QPointer<MainWindowController> controller = this;
    QAction *editor = menu->addAction(SymbolIcon::named(QStringLiteral("text.badge.plus")),
                                      L10n::text(QStringLiteral("menu.addTagEllipsis")));
    connect(editor, &QAction::triggered, this, [controller, urls] {
        if (controller)
            controller->editTagNamesFromToolbar(urls);
    });
    menu->addSeparator();
    for (TagColor color : TagColors::all()) {
        if (color == TagColor::None)
            continue;
        QAction *entry = menu->addAction(makeTagColorDotImage(color), TagColors::localizedName(color));
        entry->setCheckable(true);
        entry->setChecked(current.contains(color));
        entry->setData(TagColors::rawValue(color));
        connect(entry, &QAction::triggered, this, [controller, color, urls] {
            if (controller)
                controller->toggleTagFromToolbar(color, urls);
        });
    }
    menu->addSeparator();
    QAction *removeAll = menu->addAction(L10n::text(QStringLiteral("menu.removeAllTags")));
    connect(removeAll, &QAction::triggered, this, [controller, urls] {
        if (controller)
            controller->removeAllTagsFromToolbar(urls);
    });
    return menu;
}

QIcon MainWindowController::makeTagColorDotImage(TagColor color)
{
    QPixmap pixmap(24, 24);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TagColors::displayColor(color));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    painter.end();
    return QIcon(pixmap);
}

void MainWindowController::editTagNamesFromToolbar(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    if (m_tagToolbarButton && m_tagToolbarButton->isVisible()) {
        TagEditorPopoverPresenter::shared().show(urls, m_tagToolbarButton->rect(), m_tagToolbarButton, Qt::BottomEdge);
        return;
    }
    QWidget *content = m_window->centralWidget();
    if (!content)
        return;
    const QRect middle(content->rect().center(), QSize(1, 1));
    TagEditorPopoverPresenter::shared().show(urls, middle, content, Qt::BottomEdge);
}

void MainWindowController::toggleTagFromToolbar(TagColor color, const QList<QUrl> &urls)
{
    // The first item in the view's order decides between adding and removing for all of them.
    const bool remove = !urls.isEmpty() && TagManager::shared().tagColors(urls.first()).contains(color);
    const auto completion = [](bool) { NotificationCenter::shared().post(AppNotification::tagsChanged); };
    if (remove)
        TagManager::shared().removeColorTagFromItems(color, urls, completion);
    else
        TagManager::shared().addColorTagToItems(color, urls, completion);
}

void MainWindowController::removeAllTagsFromToolbar(const QList<QUrl> &urls)
{
    // On the tag writer, between the other tag edits, and announced once when all are done.
    TagManager &tags = TagManager::shared();
    tags.writerQueue().start([urls, &tags] {
        for (const QUrl &url : urls)
            tags.setTags({}, url);
        MainQueue::async(nullptr, [] { NotificationCenter::shared().post(AppNotification::tagsChanged); });
    });
}
