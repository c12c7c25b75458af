#include "dropzone/ui/DropZonePopover.h"

#include "platform/ui/PopoverPlacement.h"
#include "platform/ui/PopoverWindowKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr int kAnchorGap = 4;
}

DropZonePopover::DropZonePopover(QWidget *content, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_content(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
}

void DropZonePopover::showAbove(QWidget *anchor)
{
    m_anchor = anchor;
    adjustSize();
    placeAboveAnchor();
    show();
}

void DropZonePopover::placeAboveAnchor()
{
    if (m_anchor)
        move(PopoverPlacement::frame(m_anchor, size(), PopoverPlacement::Side::above, kAnchorGap).topLeft());
}

bool DropZonePopover::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    // Content that grows after the popover opened (names read on a worker) keeps it in place.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        placeAboveAnchor();
    return handled;
}

void DropZonePopover::keyPressEvent(QKeyEvent *event)
{
    if (!PopoverWindowKeys::pass(this, *event))
        QFrame::keyPressEvent(event);
}
