#include "preferences/ui/PreferencesWindowController.h"

#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/DialogFolderChooser.h"
#include "preferences/ui/SidebarFavoritesSource.h"
#include "progress/OperationNotificationCoordinator.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

PreferencesWindowController *PreferencesWindowController::create(OperationNotificationCoordinator *notifications,
                                                                 PreferencesRootView::Services services)
{
    auto *window = new QWidget(nullptr, Qt::Window);
    return new PreferencesWindowController(
        window, notifications ? *notifications : OperationNotificationCoordinator::shared(), std::move(services));
}

PreferencesWindowController *PreferencesWindowController::of(const QWidget *window)
{
    return window ? window->findChild<PreferencesWindowController *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

PreferencesWindowController::PreferencesWindowController(QWidget *window,
                                                         OperationNotificationCoordinator &notifications,
                                                         PreferencesRootView::Services services)
    : QObject(window),
      m_window(window),
      m_favorites(std::make_unique<SidebarFavoritesSource>()),
      m_store(new PreferencesStore(m_favorites.get(), this)),
      m_folderChooser(std::make_unique<DialogFolderChooser>(window))
{
    m_store->setFolderChooser(m_folderChooser.get());
    m_window->setWindowTitle(L10n::text(QStringLiteral("window.preferences.title")));
    m_window->setObjectName(QStringLiteral("PreferencesWindow"));
    m_window->resize(defaultWidth, defaultHeight);
    m_window->setMinimumSize(defaultWidth, minimumHeight);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rootView = new PreferencesRootView(*m_store, notifications, std::move(services), m_window);
    layout->addWidget(m_rootView);
    m_window->installEventFilter(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
}

bool PreferencesWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // A key press reaches the window itself only when the focused control left it unhandled, so
    // an open list or an edit that takes Escape keeps it.
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_window->close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

PreferencesWindowController::~PreferencesWindowController()
{
    // The window deletes this controller before its widgets; the pages refer to the store, so
    // they go first; the store goes before the favourites source it reads.
    delete m_rootView;
    delete m_store;
}

void PreferencesWindowController::show()
{
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PreferencesWindowController::showNotificationsPage()
{
    show();
    m_store->setSelectedTab(PreferencesTab::notifications);
}
