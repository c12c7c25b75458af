#include "app/MainMenuBar.h"

#include "app/HighlightingMenuBar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace {
const char *const kOpenedByMouse = "vellumarchOpenedByMouse";
}

MainMenuBar::MainMenuBar(QMenu *mainMenu, QObject *parent)
    : QObject(parent)
    , m_mainMenu(mainMenu)
    , m_watchedMenu(mainMenu)
{
    mainMenu->installEventFilter(this);
    for (QAction *item : mainMenu->actions())
        if (QMenu *menu = item->menu())
            menu->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &MainMenuBar::noteFocusBefore);
}

QMenuBar *MainMenuBar::makeBar(QWidget *window)
{
    auto *bar = new HighlightingMenuBar(window);
    // A press elsewhere in the window is the person going back to its content.
    connect(bar, &HighlightingMenuBar::pressedElsewhere, this, [this, bar] { leaveKeyboardMode(bar); });
    if (m_mainMenu)
        bar->addActions(m_mainMenu->actions());
    m_bars.removeIf([](const Bar &each) { return !each.bar; });
    m_bars.append({bar, nullptr, false});
    bar->installEventFilter(this);
    // F10 opens the first menu, the convention of Linux desktops; the arrows and Return go on
    // from there.
    auto *f10 = new QAction(bar);
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    window->addAction(f10);
    connect(f10, &QAction::triggered, bar, [bar] {
        bar->setProperty(kOpenedByMouse, false);
        const QList<QAction *> menus = bar->actions();
        if (!menus.isEmpty())
            bar->setActiveAction(menus.constFirst());
    });
    return bar;
}

void MainMenuBar::releaseKeyboardAfterMouseMenu(QMenuBar *bar)
{
    // Run once the closing Escape is handled: by then the bar has taken the keyboard. An Escape
    // of its own hands the focus back to the widget that had it.
    QPointer<QMenuBar> held(bar);
    QMetaObject::invokeMethod(
        this,
        [held] {
            if (!held || !held->hasFocus() || QApplication::activePopupWidget())
                return;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(held.data(), &escape);
        },
        Qt::QueuedConnection);
}

void MainMenuBar::noteFocusBefore(QWidget *old, QWidget *now)
{
    // The bar's own record of this is lost when a second menu is opened by keys from the bar:
    // the bar itself is the focus then, and leaving it kept the keyboard there.
    for (Bar &each : m_bars) {
        if (each.bar && each.bar == now && old && old != now && old->window() == now->window())
            each.focusBefore = old;
    }
}

void MainMenuBar::returnKeyboardWhenLeft(QMenuBar *bar)
{
    QPointer<QMenuBar> held(bar);
    QMetaObject::invokeMethod(
        this,
        [this, held] {
            if (!held || !held->hasFocus() || held->activeAction() || QApplication::activePopupWidget())
                return;
            if (const QPointer<QWidget> before = focusBefore(held))
                before->setFocus(Qt::MenuBarFocusReason);
        },
        Qt::QueuedConnection);
}

QPointer<QWidget> MainMenuBar::focusBefore(const QMenuBar *bar) const
{
    for (const Bar &each : m_bars) {
        if (each.bar == bar && each.focusBefore && each.focusBefore->isVisible() && each.focusBefore->isEnabled())
            return each.focusBefore;
    }
    return nullptr;
}

void MainMenuBar::leaveKeyboardMode(QMenuBar *bar)
{
    const QPointer<QWidget> before = focusBefore(bar);
    // The bar's own Escape ends its keyboard mode and gives the focus back to the widget it
    // recorded; that record is lost when a second menu was opened from the bar.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &escape);
    if (before && (bar->window()->focusWidget() == bar || !bar->window()->focusWidget()))
        before->setFocus(Qt::MenuBarFocusReason);
}

void MainMenuBar::noteFocusOfInactiveWindow(const QObject *menu)
{
    for (Bar &each : m_bars) {
        QMenuBar *bar = each.bar;
        if (!bar || bar->isActiveWindow() || !bar->activeAction() || bar->activeAction()->menu() != menu)
            continue;
        if (QWidget *focus = bar->window()->focusWidget(); focus != bar)
            each.focusBefore = focus;
        each.openedFromOtherWindow = true;
    }
}

void MainMenuBar::keepFocusOfInactiveWindow()
{
    // Run once the closing Escape is handled: the toolkit then gives the bar its window's focus
    // and keyboard mode, and the keys went to that window's bar once the window came in front.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QApplication::activePopupWidget())
                return; // the keys went on to another menu
            for (Bar &each : m_bars) {
                if (!std::exchange(each.openedFromOtherWindow, false) || !each.bar)
                    continue;
                if (each.bar->window()->focusWidget() == each.bar)
                    leaveKeyboardMode(each.bar);
            }
        },
        Qt::QueuedConnection);
}

QList<QMenuBar *> MainMenuBar::bars() const
{
    QList<QMenuBar *> live;
    for (const Bar &each : m_bars) {
        if (each.bar)
            live.append(each.bar);
    }
    return live;
}

bool MainMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *bar = qobject_cast<QMenuBar *>(watched)) {
        // Which way the bar's menu was opened: a click, or the keyboard (F10, Alt).
        if (event->type() == QEvent::MouseButtonPress)
            bar->setProperty(kOpenedByMouse, true);
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            bar->setProperty(kOpenedByMouse, false);
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            returnKeyboardWhenLeft(bar);
        return false;
    }
    if (event->type() == QEvent::Show && qobject_cast<QMenu *>(watched)) {
        noteFocusOfInactiveWindow(watched);
        return false;
    }
    if (event->type() == QEvent::Hide && qobject_cast<QMenu *>(watched)) {
        for (QMenuBar *bar : bars()) {
            if (bar->property(kOpenedByMouse).toBool() && bar->isActiveWindow())
                releaseKeyboardAfterMouseMenu(bar);
        }
        keepFocusOfInactiveWindow();
        return false;
    }
    // Compared as a plain object: the menu's own destructor still sends action events, and a
    // QPointer<QMenu> must not be read while only the QWidget part of it is left.
    if (watched != m_watchedMenu)
        return false;
    if (event->type() == QEvent::ActionAdded) {
        auto *added = static_cast<QActionEvent *>(event);
        for (QMenuBar *bar : bars())
            bar->insertAction(added->before(), added->action());
        if (QMenu *menu = added->action()->menu())
            menu->installEventFilter(this);
    } else if (event->type() == QEvent::ActionRemoved) {
        auto *removed = static_cast<QActionEvent *>(event);
        for (QMenuBar *bar : bars())
            bar->removeAction(removed->action());
    }
    return false;
}
