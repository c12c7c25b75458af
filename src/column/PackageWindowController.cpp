#include "column/PackageWindowController.h"

#include "browser/BrowserViewModel.h"
#include "browser/FileItem.h"
#include "browser/UrlHelpers.h"
#include "column/ColumnViewController.h"
#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationProgressTracker.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

QList<QPointer<PackageWindowController>> &windowList()
{
    static QList<QPointer<PackageWindowController>> list;
    return list;
}

} // namespace

PackageWindowController *PackageWindowController::open(const QUrl &packageURL)
{
    const FileItem item(packageURL);
    if (!item.isPackage())
        return nullptr;
    auto *controller = new PackageWindowController(packageURL);
    controller->setAttribute(Qt::WA_DeleteOnClose);
    controller->setWindowTitle(urlDisplayName(packageURL));
    controller->setMinimumSize(kMinimumWidth, kMinimumHeight);
    controller->resize(kWidth, kHeight);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), QSize(kWidth, kHeight));
        frame.moveCenter(screen->availableGeometry().center());
        controller->move(frame.topLeft());
    }
    controller->setupContent();
    windowList().append(controller);
    controller->show();
    return controller;
}

QList<PackageWindowController *> PackageWindowController::openWindows()
{
    QList<PackageWindowController *> result;
    for (const QPointer<PackageWindowController> &window : std::as_const(windowList()))
        if (window)
            result << window;
    return result;
}

PackageWindowController::PackageWindowController(const QUrl &packageURL) : m_packageURL(packageURL)
{
}

PackageWindowController::~PackageWindowController()
{
    if (m_observerToken)
        NotificationCenter::shared().removeObserver(m_observerToken);
    removeFromOpenWindows();
    // The column view reads the model while it goes.
    delete m_columnViewController;
    m_columnViewController = nullptr;
}

void PackageWindowController::setupContent()
{
    BrowserViewModel::Services services;
    services.listsPackageContents = true;
    services.operations = &FileOperationProgressTracker::shared();
    m_viewModel = std::make_unique<BrowserViewModel>(m_packageURL, std::move(services));
    m_columnViewController = new ColumnViewController(this);
    m_columnViewController->setViewModel(m_viewModel.get());
    // The model publishes its items after its background load: column 0 follows them.
    connect(m_viewModel.get(), &BrowserViewModel::itemsChanged, m_columnViewController, [this] {
        if (m_columnViewController->isViewLoaded())
            m_columnViewController->reloadColumns(false);
    });
    // Entries read anew in place change only their rows.
    connect(m_viewModel.get(), &BrowserViewModel::itemsRefreshed, m_columnViewController, [this] {
        if (m_columnViewController->isViewLoaded())
            m_columnViewController->refreshRootItems();
    }, Qt::QueuedConnection);
    m_observerToken = NotificationCenter::shared().addObserver(AppNotification::directoryChanged, this,
                                                               [this](const Notification &) { handleDirectoryChanged(); });
    setCentralWidget(m_columnViewController);
}

void PackageWindowController::handleDirectoryChanged()
{
    // A change anywhere re-reads the columns; the chain and the selections stay where they are.
    if (m_columnViewController && m_columnViewController->isViewLoaded())
        m_columnViewController->reloadColumns(true);
}

void PackageWindowController::closeEvent(QCloseEvent *event)
{
    removeFromOpenWindows();
    QMainWindow::closeEvent(event);
}

void PackageWindowController::removeFromOpenWindows()
{
    windowList().removeIf([this](const QPointer<PackageWindowController> &window) { return !window || window == this; });
}
