#include "window/ProgressPopoverHost.h"

#include "platform/ui/PopoverPlacement.h"
#include "platform/ui/PopoverWindowKeys.h"
#include "progress/ui/ProgressPopoverViewController.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int anchorGap = 4;
}

ProgressPopoverHost::ProgressPopoverHost(ProgressPopoverViewController *content, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_content(content)
{
    setFrameShape(QFrame::StyledPanel);
    // A closed popover goes: kept, its list would still reload and set its current row at every
    // change of the jobs, and tell the accessibility bridge of a row nobody sees.
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setParent(this);
    layout->addWidget(content);
}

ProgressPopoverViewController *ProgressPopoverHost::contentViewController() const
{
    return m_content;
}

void ProgressPopoverHost::showBelow(QWidget *anchor)
{
    m_anchor = anchor;
    adjustSize();
    placeBelowAnchor();
    show();
    m_content->takeKeys();
}

void ProgressPopoverHost::placeBelowAnchor()
{
    if (!m_anchor)
        return;
    move(PopoverPlacement::frame(m_anchor, size(), PopoverPlacement::Side::below, anchorGap).topLeft());
}

void ProgressPopoverHost::mousePressEvent(QMouseEvent *event)
{
    // A press on the anchor closes the popup; without this the press would reach the anchor
    // afterwards and open a new popover right away.
    if (m_anchor && !rect().contains(event->position().toPoint())) {
        const QRect anchorRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        if (anchorRect.contains(event->globalPosition().toPoint()))
            setAttribute(Qt::WA_NoMouseReplay);
    }
    QFrame::mousePressEvent(event);
}

bool ProgressPopoverHost::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    // The content grows and shrinks as its details open; the popover keeps hanging below the
    // anchor.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        placeBelowAnchor();
    return handled;
}

void ProgressPopoverHost::keyPressEvent(QKeyEvent *event)
{
    if (!PopoverWindowKeys::pass(this, *event))
        QFrame::keyPressEvent(event);
}
