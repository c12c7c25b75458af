#include "window/ActingPane.h"

#include "window/MainSplitViewController.h"

#include <QApplication>
#include <QGuiApplication>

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
    if (!now || !m_split.isAncestorOf(now))
        return;
    WindowPane *pane = paneHoldingKeys();
    if (!pane || pane == m_split.activePaneContainer())
        return;
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (buttons & ~Qt::LeftButton) {
        // Qt focuses a view on any button's press; a secondary click only chooses the items of
        // its menu. The keys stay where they were: in the active pane's view, or outside the panes.
        if (old && old->isVisible() && old->window() == now->window())
            old->setFocus(Qt::OtherFocusReason);
        else if (WindowPane *active = m_split.activePaneContainer())
            active->focusFileView();
        return;
    }
    // A primary click: the view's own handling of it activates the pane, and must find the pane as
    // it was (a click on the selected row of an inactive pane only activates it, it does not rename).
    if (buttons != Qt::NoButton)
        return;
    // The focus only fell here, because the widget that had it was hidden or went away (another
    // pane's view being replaced), or the window came back: nothing the person chose.
    if (!old || !old->isVisible())
        return;
    // Tab, a shortcut or a command took the keys into this pane: the commands go where the keys go.
    m_split.paneContainerDidBecomeActive(pane);
}

void ActingPane::keysFollow(WindowPane *pane)
{
    WindowPane *holder = paneHoldingKeys();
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
