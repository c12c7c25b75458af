#include "window/MainWindowController.h"

#include "browser/BrowserViewModel.h"
#include "browser/FileIconProvider.h"
#include "browser/FilePath.h"
#include "browser/UrlHelpers.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "tabs/ContentTabsViewController.h"
#include "window/ContentSplitViewController.h"
#include "window/MainSplitViewController.h"
#include "window/TopPanesSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowGeometry.h"
#include "window/WindowPane.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <sys/stat.h>

namespace {
bool somethingExistsAt(const QUrl &url)
{
    struct stat info {};
    const QByteArray path = FilePath::fromUrl(url);
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0;
}

bool isFolder(const QUrl &url)
{
    struct stat info {};
    const QByteArray path = FilePath::fromUrl(url);
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QUrl parentURL(const QUrl &url)
{
    return FilePath::toUrl(FilePath::parent(FilePath::standardized(FilePath::fromUrl(url))));
}
} // namespace

QHash<QUrl, QList<QUrl>> groupURLsByParentFolder(const QList<QUrl> &urls)
{
    QHash<QUrl, QList<QUrl>> groups;
    for (const QUrl &url : urls)
        groups[parentURL(url)].append(url);
    return groups;
}

MainWindowController::MainWindowController(bool preferEqualTwoPaneWidthsOnFirstLayout,
                                           const std::optional<WindowSize> &windowSize,
                                           std::optional<double> preferredInitialSidebarWidth, QObject *parent)
    : QObject(parent)
    , m_window(new VellumarchWindow(this))
    , m_operationWindowID(QUuid::createUuid())
{
    const QRect rect = WindowGeometry::initialWindowRect(Settings::shared().windowState(),
                                                         Settings::shared().lastResizedWindowSize(), windowSize);
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->setWindowTitle(L10n::text(QStringLiteral("window.app.title")));
    m_window->setMinimumSize(int(WindowGeometry::minimumWindowWidth), int(WindowGeometry::minimumWindowHeight));
    m_window->setGeometry(rect);
    setupContent(preferEqualTwoPaneWidthsOnFirstLayout, preferredInitialSidebarWidth);
    registerNotificationObservers();
    updateWindowTitle();
    // Watches every mouse press and menu of the application; never consumes anything.
    qApp->installEventFilter(this);
}

MainWindowController::~MainWindowController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_window;
}

UndoManager &MainWindowController::undoManager() const
{
    return FileOperationManager::shared().undoManager();
}

void MainWindowController::setupContent(bool preferEqualTwoPaneWidthsOnFirstLayout,
                                        std::optional<double> preferredInitialSidebarWidth)
{
    m_splitViewController =
        new MainSplitViewController(preferEqualTwoPaneWidthsOnFirstLayout, preferredInitialSidebarWidth);
    m_window->setCentralWidget(m_splitViewController);
}

void MainWindowController::registerNotificationObservers()
{
    auto &center = NotificationCenter::shared();
    center.addObserver(AppNotification::threePaneModeToggled, this, [this](const Notification &note) {
        auto *other = qobject_cast<MainWindowController *>(note.sender());
        if (other && other != this)
            return;
        saveWindowState();
    });
    center.addObserver(AppNotification::activePaneURLChanged, this, [this](const Notification &) {
        updateWindowTitle();
        refreshStatusBar();
    });
}

void MainWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
}

WindowPane *MainWindowController::activePane() const
{
    return m_splitViewController->paneToActOn();
}

WindowPane *MainWindowController::activePaneForNavigation() const
{
    WindowPane *pane = activePane();
    if (pane->isDropZoneMode())
        pane->exitDropZoneMode();
    return pane;
}

QUrl MainWindowController::activeDirectoryURL() const
{
    const BrowserViewModel *model = activePane()->viewModel();
    return model->activeDirectoryURL().isValid() ? model->activeDirectoryURL() : model->currentURL();
}

void MainWindowController::saveWindowState()
{
    ContentSplitViewController *content = m_splitViewController->currentContentSplitViewController();
    if (!content || m_closed)
        return;
    const QRect frame = m_window->geometry();
    WindowState state;
    state.windowFrame = {{QStringLiteral("x"), frame.x()},
                         {QStringLiteral("y"), frame.y()},
                         {QStringLiteral("width"), frame.width()},
                         {QStringLiteral("height"), frame.height()}};
    state.sidebarWidth = m_splitViewController->currentSidebarWidth();
    state.leftPaneWidth = content->topPanesController()->currentLeftPaneWidth();
    state.rightPaneWidth = content->topPanesController()->currentRightPaneWidth();
    WindowPane *active = m_splitViewController->activePaneContainer();
    state.viewMode = active ? qint64(active->viewModel()->viewMode()) : Settings::shared().windowState().viewMode;
    state.isThreePaneMode = m_splitViewController->isThreePaneMode();
    state.bottomPaneHeight = content->currentBottomPaneHeight();
    state.topPanesHeight = content->currentTopPanesHeight();
    Settings::shared().setWindowState(state);
}

void MainWindowController::updateWindowTitle()
{
    m_window->setWindowTitle(L10n::text(QStringLiteral("window.app.title")));
    m_representedURL = activeDirectoryURL();
}

QMenu *MainWindowController::makePathMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (!m_representedURL.isValid())
        return menu;
    QByteArray path = FilePath::standardized(FilePath::fromUrl(m_representedURL));
    while (!path.isEmpty()) {
        const QUrl url = FilePath::toUrl(path);
        QAction *item = menu->addAction(FileIconProvider::iconForPath(path).pixmap(16, 16), urlDisplayName(url));
        item->setData(url);
        connect(item, &QAction::triggered, this, [this, item] { navigateToPathMenuItem(item); });
        if (path == "/")
            break;
        path = FilePath::parent(path);
    }
    return menu;
}

void MainWindowController::refreshStatusBar()
{
}

bool MainWindowController::openExternalURLs(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(FilePath::standardizedUrl(url));
    }
    if (files.isEmpty())
        return false;
    WindowPane *pane = activePane();
    QList<QUrl> present;
    for (const QUrl &url : files) {
        if (somethingExistsAt(url))
            present.append(url);
    }
    if (present.isEmpty())
        return false;
    BrowserViewModel *model = pane->viewModel();
    if (present.size() == 1) {
        model->navigate(parentURL(present.first()), true);
        pane->scheduleSelection(present);
    } else {
        const QHash<QUrl, QList<QUrl>> groups = groupURLsByParentFolder(present);
        if (groups.size() == 1) {
            model->navigate(groups.constBegin().key(), true);
            pane->scheduleSelection(groups.constBegin().value());
        } else {
            const QUrl first = present.first();
            if (!somethingExistsAt(first))
                return false;
            if (isFolder(first)) {
                model->navigate(first, true);
            } else {
                model->navigate(parentURL(first), true);
                pane->scheduleSelection({first});
            }
        }
    }
    updateWindowTitle();
    refreshStatusBar();
    return true;
}

void MainWindowController::navigateToPathMenuItem(QAction *item)
{
    const QVariant data = item ? item->data() : QVariant();
    if (data.typeId() != QMetaType::QUrl)
        return;
    activePane()->viewModel()->navigate(data.toUrl(), true);
}

void MainWindowController::windowDidMove()
{
    saveWindowState();
}

void MainWindowController::windowDidResize()
{
    const QRect frame = m_window->geometry();
    Settings::shared().setLastResizedWindowSize(WindowSize{double(frame.width()), double(frame.height())});
    saveWindowState();
}

void MainWindowController::windowDidBecomeMain()
{
}

bool MainWindowController::windowShouldClose(bool closeButton)
{
    const int tabCount = int(m_splitViewController->contentTabsViewController()->tabs().size());
    if (tabCount < 2)
        return true;
    if (closeButton)
        return WindowAlerts::shared().confirmCloseWindowWithTabs(m_window, tabCount);
    m_splitViewController->closeSelectedWorkspaceTab();
    updateWindowTitle();
    refreshStatusBar();
    return false;
}

void MainWindowController::windowWillClose()
{
    saveWindowState();
    m_closed = true;
    emit windowClosing(this);
}

bool MainWindowController::isKeyWindow() const
{
    return QApplication::activeWindow() == m_window;
}

bool MainWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        handleLocalMouseDown(watched, event);
    else if (event->type() == QEvent::Show && qobject_cast<QMenu *>(watched))
        handleMenuDidBeginTracking();
    return false;
}

void MainWindowController::handleLocalMouseDown(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!widget || widget->window() != m_window
        || (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton))
        return;
    // A press above the content (menu bar and toolbar band) ends a rename in progress.
    const QPoint inWindow = widget->mapTo(m_window, mouse->position().toPoint());
    if (inWindow.y() < m_window->centralWidget()->geometry().top())
        activePane()->cancelInlineRename();
}

void MainWindowController::handleMenuDidBeginTracking()
{
    if (isKeyWindow())
        activePane()->cancelInlineRename();
}
