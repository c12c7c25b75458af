#include "window/ActingPane.h"

#include "window/MainSplitViewController.h"

#include "platform/MainQueue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {

QList<WindowPane *> actingPaneCandidates(const MainSplitViewController &split)
{
    QList<WindowPane *> panes;
    for (WindowPane *pane : {split.leftPaneContainer(), split.rightPaneContainer(), split.bottomPaneContainer()})
        if (pane && !panes.contains(pane))
            panes << pane;
    return panes;
}

QString describePane(const MainSplitViewController &split, const WindowPane *pane)
{
    if (!pane)
        return QStringLiteral("no pane");
    if (pane == split.leftPaneContainer())
        return QStringLiteral("the left pane");
    if (pane == split.rightPaneContainer())
        return QStringLiteral("the right pane");
    if (pane == split.bottomPaneContainer())
        return QStringLiteral("the bottom pane");
    return QStringLiteral("a pane of another tab");
}

} // namespace

ActingPane::ActingPane(MainSplitViewController &split) : QObject(&split), m_split(split)
{
    connect(qApp, &QApplication::focusChanged, this, &ActingPane::focusChanged);
    // Removed with this object, which the split owns.
    qApp->installEventFilter(this);
}

bool ActingPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    // Only the person's presses: a press the program sends itself chooses nothing.
    if (!event->spontaneous() || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton
        || !watched->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    if (!m_split.isAncestorOf(widget))
        return false;
    WindowPane *pane = paneContaining(widget);
    if (!pane)
        return false;
    if (pane->fileViewContains(widget)) {
        // Qt has already given the keys to the widget the press focuses; the view is still to
        // handle the press, and must find its pane as it was (a click on the selected item of an
        // inactive pane only activates it). So the pane becomes the acting one afterwards.
        MainQueue::async(this, [this, target = QPointer<WindowPane>(pane)] { primaryPressHandled(target); });
    } else {
        // Before the chrome handles the press, which may activate its pane: a pane that stops
        // being active drops a name still being edited in it.
        endEditingInViews();
    }
    return false;
}

void ActingPane::primaryPressHandled(const QPointer<WindowPane> &pane)
{
    if (!pane || pane == m_split.activePaneContainer() || paneContaining(pane) != pane)
        return;
    if (pane->holdsKeysInFileView())
        m_split.paneContainerDidBecomeActive(pane);
}

void ActingPane::endEditingInViews()
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor || !paneHoldingKeys())
        return;
    for (QWidget *ancestor = editor->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(ancestor)) {
            ancestor->setFocus(Qt::MouseFocusReason);
            return;
        }
    }
}

WindowPane *ActingPane::paneContaining(const QWidget *widget) const
{
    for (WindowPane *pane : actingPaneCandidates(m_split))
        if (pane == widget || pane->isAncestorOf(widget))
            return pane;
    return nullptr;
}

WindowPane *ActingPane::paneGettingKeysBack() const
{
    const QWidget *back = m_split.window()->focusWidget();
    for (WindowPane *pane : actingPaneCandidates(m_split))
        if (back && pane->fileViewContains(back))
            return pane;
    return nullptr;
}

WindowPane *ActingPane::paneHoldingKeys() const
{
    for (WindowPane *pane : actingPaneCandidates(m_split))
        if (pane->holdsKeysInFileView())
            return pane;
    return nullptr;
}

void ActingPane::focusChanged(QWidget *old, QWidget *now)
{
    if (m_handingKeysBack || !now || !m_split.isAncestorOf(now))
        return;
    // A popup that closes (a menu, the progress popover) gives the keys back to the widget that
    // had them before it opened: nobody chose a pane.
    if (old && old->window()->windowType() == Qt::Popup)
        return;
    WindowPane *pane = paneHoldingKeys();
    if (!pane || pane == m_split.activePaneContainer())
        return;
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (buttons & ~Qt::LeftButton) {
        // Qt focuses a view on any button's press; a secondary click only chooses the items of
        // its menu. The keys stay where they were: in the active pane's view, or outside the panes.
        handKeysBack(old, now);
        return;
    }
    // A primary click: the pane becomes the acting one once the view has handled the press.
    if (buttons != Qt::NoButton)
        return;
    // The focus only fell here, because the widget that had it was hidden or went away (another
    // pane's view being replaced), or the window came back: nothing the person chose.
    if (!old || !old->isVisible())
        return;
    // Tab, a shortcut or a command took the keys into this pane: the commands go where the keys go.
    m_split.paneContainerDidBecomeActive(pane);
}

void ActingPane::handKeysBack(QWidget *old, QWidget *now)
{
    // Handing the keys back changes the focus again, at once: that change is ours, not the
    // person's, and is not handed back in turn.
    const QScopedValueRollback<bool> handing(m_handingKeysBack, true);
    if (old && old->isVisible() && old->window() == now->window() && mayTakeKeysBack(old))
        old->setFocus(Qt::OtherFocusReason);
    else if (WindowPane *active = m_split.activePaneContainer())
        active->focusFileView();
}

bool ActingPane::mayTakeKeysBack(const QWidget *widget) const
{
    // A widget in a pane that is not the acting one (the column preview's colour ball of the other
    // pane, say) would leave the keys with the wrong pane again.
    const WindowPane *pane = paneContaining(widget);
    return !pane || (pane == m_split.activePaneContainer() && pane->fileViewContains(widget));
}

void ActingPane::keysFollow(WindowPane *pane)
{
    // An open popup holds the keys until it closes, then gives them back to the window's focus
    // widget: the pane of that widget is the one they leave. The pane's view takes them once the
    // popup has closed.
    WindowPane *holder = QApplication::activePopupWidget() ? paneGettingKeysBack() : paneHoldingKeys();
    if (pane && holder && holder != pane)
        pane->focusFileView();
}

QString ActingPane::mismatch(const MainSplitViewController &split)
{
    QStringList faults;
    const WindowPane *active = split.activePaneContainer();
    if (split.paneToActOn() != active)
        faults << QStringLiteral("the menus act on %1, the active pane is %2")
                      .arg(describePane(split, split.paneToActOn()), describePane(split, active));
    for (const WindowPane *pane : actingPaneCandidates(split)) {
        if (pane->isActivePane() != (pane == active))
            faults << QStringLiteral("%1 is %2 while the active pane is %3")
                          .arg(describePane(split, pane),
                               pane->isActivePane() ? QStringLiteral("marked active") : QStringLiteral("not marked"),
                               describePane(split, active));
        if (pane->holdsKeysInFileView() && pane != active)
            faults << QStringLiteral("%1's view holds the keys while the active pane is %2")
                          .arg(describePane(split, pane), describePane(split, active));
    }
    return faults.join(QStringLiteral("; "));
}
