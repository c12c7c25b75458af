#include "platform/ui/PreviewPanel.h"

#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "platform/ui/ModalDialogFocus.h"
#include "platform/ui/PreviewPanelController.h"
#include "platform/ui/PreviewView.h"
#include "platform/ui/TransientParent.h"
#include "platform/ui/ToolWindowShortcuts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QHideEvent>
#include <algorithm>
#include <utility>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QPointer<PreviewPanel> sharedPanel;
}

PreviewPanel &PreviewPanel::sharedPreviewPanel()
{
    if (!sharedPanel)
        sharedPanel = new PreviewPanel;
    return *sharedPanel;
}

bool PreviewPanel::sharedPreviewPanelExists()
{
    return !sharedPanel.isNull();
}

PreviewPanel::PreviewPanel(QWidget *parent) : QWidget(parent, Qt::Tool), m_previewView(new PreviewView(this))
{
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_previewView);
    resize(640, 480);
}

PreviewPanel::~PreviewPanel()
{
    endControl();
}

PreviewPanelController *PreviewPanel::currentController() const
{
    return m_controllerObject ? m_controller : nullptr;
}

void PreviewPanel::makeKeyAndOrderFront(QWidget *responder)
{
    if (responder) {
        keepAbove(responder->window());
        if (!isVisible())
            placeOver(responder->window());
    }
    show();
    raise();
    activateWindow();
    updateController(responder);
}

void PreviewPanel::keepAbove(QWidget *mainWindow)
{
    // A tool window that is transient for the main window stays above it when that window is
    // clicked, as a panel does; without that the window manager stacks it like any other window
    // and the main window covers it. The shared panel follows the window whose pane opened it,
    // and stays owned by no window.
    if (mainWindow == this)
        return;
    m_mainWindow = mainWindow;
    // A window not shown yet (a new window whose pane the panel follows) is stood above once shown.
    if (!mainWindow->windowHandle())
        return;
    if (!windowHandle())
        create();
    TransientParent::set(*windowHandle(), mainWindow->windowHandle());
}

QWidget *PreviewPanel::mainWindow() const
{
    // The window of the pane in control now: a pane the panel followed while it was still being
    // put into its window is in its window by the time the keys come.
    if (auto *controller = qobject_cast<QWidget *>(m_controllerObject.data()))
        return controller->window();
    return m_mainWindow;
}

void PreviewPanel::placeOver(QWidget *mainWindow)
{
    // Centred over the window it previews for, and whole inside the screen's usable area (not
    // under a panel of the desktop), as far as it fits there.
    QScreen *screen = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect usable = screen->availableGeometry();
    // The window manager's frame counts: it is known once the panel was shown.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize content = size().boundedTo(usable.size().shrunkBy(frame));
    QRect place(QPoint(), content.grownBy(frame));
    place.moveCenter(mainWindow->frameGeometry().center());
    place.moveLeft(std::clamp(place.left(), usable.left(), usable.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), usable.top(), usable.bottom() - place.height() + 1));
    resize(content);
    move(place.topLeft()); // a window's position is its frame's
}

bool PreviewPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType() && watched == mainWindow()) {
        if (event->type() == QEvent::Show)
            keepAbove(mainWindow());
        // The window manager puts a window it shows (a new window the panel followed) on top of
        // every other, the panel included, and only then activates it: the panel goes above it
        // again, as above a window brought to the front.
        else if (event->type() == QEvent::WindowActivate)
            raise();
        // The program raises the window itself (to show a file another program named) and asks
        // for its activation, which the window manager answers with a raise of its own, and with
        // no activation event when the window is active already. The panel's raise follows both,
        // once the code that asked for them has run.
        else if (event->type() == QEvent::ZOrderChange)
            raiseAfterThisTurn();
    }
    if (raisedByPress(watched, event))
        raise();
    // The arrows go to the pane first, whatever control of the panel has the keys (the play
    // button a movie showed, a page): they move through the files as they do in the pane.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched != this) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
                           || key->key() == Qt::Key_Right;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (arrow && widget && isAncestorOf(widget) && forwardKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewPanel::raiseAfterThisTurn()
{
    if (std::exchange(m_raiseQueued, true))
        return;
    MainQueue::async(this, [this] {
        m_raiseQueued = false;
        if (isVisible())
            raise();
    });
}

bool PreviewPanel::raisedByPress(const QObject *watched, const QEvent *event) const
{
    // The window manager raises a window clicked, the active one as well, where no activation
    // follows. The press reaches the window once the window manager has let it through, after
    // the raise: the panel's raise comes after it.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType())
        return false;
    const QWidget *window = mainWindow();
    return window && watched == window->windowHandle()
           && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

void PreviewPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || QApplication::activeWindow() != this)
        return;
    // An activation the window manager sent while the panel was shown can arrive after it hid
    // (a held Space shows and hides it many times a second). The window manager counts the main
    // window as active then and reports no change that would correct it: the keys would rest
    // with a window that shows nothing.
    if (!isVisible()) {
        handActivationBack();
        return;
    }
    ModalDialogFocus::passToBlockingDialog(this);
}

bool PreviewPanel::holdsActivationWhileHidden() const
{
    // Qt lets go of a window's activation as it hides it, while the window system still names it
    // until it reports the next one, and reports none when its own active window stayed the same.
    return !isVisible()
           && (QApplication::activeWindow() == this
               || (windowHandle() && QGuiApplication::focusWindow() == windowHandle()));
}

void PreviewPanel::handActivationBack()
{
    // Later, not inside the activation being delivered: that delivery goes on to set the focus.
    MainQueue::async(this, [this] {
        QWidget *window = m_mainWindow;
        if (!holdsActivationWhileHidden() || !window || !window->isVisible())
            return;
        QApplication::setActiveWindow(window);
        window->activateWindow();
    });
}

void PreviewPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
}

void PreviewPanel::orderOut()
{
    hide();
}

void PreviewPanel::updateController(QWidget *responder)
{
    for (QWidget *widget = responder; widget; widget = widget->parentWidget()) {
        auto *candidate = dynamic_cast<PreviewPanelController *>(widget);
        if (!candidate || !candidate->acceptsPreviewPanelControl(*this))
            continue;
        if (candidate != currentController()) {
            endControl();
            // Following a pane of another window, the panel stays above that window, and the
            // window keys typed in it act there.
            keepAbove(widget->window());
            m_controller = candidate;
            m_controllerObject = widget;
            candidate->beginPreviewPanelControl(*this);
        }
        reloadData();
        return;
    }
    endControl();
    reloadData();
}

void PreviewPanel::endControl()
{
    PreviewPanelController *previous = currentController();
    m_controller = nullptr;
    m_controllerObject = nullptr;
    if (previous)
        previous->endPreviewPanelControl(*this);
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

void PreviewPanel::setDataSource(PreviewPanelController *dataSource)
{
    m_dataSource = dataSource;
}

void PreviewPanel::setDelegate(PreviewPanelController *delegate)
{
    m_delegate = delegate;
}

void PreviewPanel::reloadData()
{
    // The data source is the controller, so it is alive exactly while the controller is.
    PreviewPanelController *source = currentController() ? m_dataSource : nullptr;
    const int count = source ? source->numberOfPreviewItems(*this) : 0;
    m_index = count > 0 ? std::clamp(m_index, 0, count - 1) : 0;
    m_shownItem = source && count > 0 ? source->previewItemAt(*this, m_index) : std::nullopt;
    m_previewView->setPreviewItem(m_shownItem ? std::optional(FilePath::fromUrl(*m_shownItem)) : std::nullopt);
    setWindowTitle(m_shownItem ? FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(*m_shownItem)))
                               : QString());
}

void PreviewPanel::refreshShownItem()
{
    PreviewPanelController *source = currentController() ? m_dataSource : nullptr;
    const int count = source ? source->numberOfPreviewItems(*this) : 0;
    const std::optional<QUrl> item =
        count > 0 ? source->previewItemAt(*this, std::clamp(m_index, 0, count - 1)) : std::nullopt;
    if (item != m_shownItem) {
        reloadData();
        return;
    }
    m_previewView->reloadIfChanged();
}

bool PreviewPanel::forwardKey(QKeyEvent *event)
{
    PreviewPanelController *delegate = currentController() ? m_delegate : nullptr;
    return delegate && delegate->previewPanelHandleKeyEvent(*this, *event);
}

bool PreviewPanel::closesPanel(const QKeyEvent &event)
{
    const QKeyCombination keys = event.keyCombination();
    return keys == QKeyCombination(Qt::Key_Escape) || keys == QKeyCombination(Qt::ControlModifier, Qt::Key_W)
           || keys == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_W);
}

void PreviewPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape closes a preview window on this desktop, whatever the pane would make of the key, and
    // so do the keys that close a window. They close the panel only, also when its own items for
    // them do not match: handed to the main window, they would close that one.
    if (closesPanel(*event)) {
        close();
        return;
    }
    // The main window's commands first, as there: a shortcut is matched before a view sees
    // the key.
    if (ToolWindowShortcuts::run(mainWindow(), *event))
        return;
    if (!forwardKey(event))
        QWidget::keyPressEvent(event);
}

void PreviewPanel::keyReleaseEvent(QKeyEvent *event)
{
    if (!forwardKey(event))
        QWidget::keyReleaseEvent(event);
}

void PreviewPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    if (event->spontaneous())
        return; // minimised by the window manager: still open
    endControl();
    reloadData();
    // The main window takes the keys back, its view that had them with them.
    if (holdsActivationWhileHidden())
        handActivationBack();
}

void PreviewPanel::closeEvent(QCloseEvent *event)
{
    // Closing the window only hides it: the panel is shared and shown again later.
    event->ignore();
    hide();
}
