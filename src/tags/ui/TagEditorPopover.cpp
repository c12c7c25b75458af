#include "tags/ui/TagEditorPopover.h"

#include "platform/ui/PopoverWindowKeys.h"
#include "tags/ui/TagEditorPopoverViewController.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

TagEditorPopover::TagEditorPopover(TagEditorPopoverViewController *controller, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_controller(controller)
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controller);
    connect(controller, &TagEditorPopoverViewController::preferredContentSizeChanged, this,
            [this](const QSize &size) { place(size); });
}

void TagEditorPopover::showRelativeTo(const QRect &anchorRect, QWidget *anchorView, Qt::Edge edge)
{
    m_globalAnchor = QRect(anchorView->mapToGlobal(anchorRect.topLeft()), anchorRect.size());
    m_edge = edge;
    place(m_controller->preferredContentSize());
    show();
}

void TagEditorPopover::place(const QSize &contentSize)
{
    const QSize size = contentSize.grownBy(contentsMargins());
    QRect frame(QPoint(0, 0), size);
    const QPoint center = m_globalAnchor.center();
    switch (m_edge) {
    case Qt::TopEdge:
        frame.moveBottomLeft(QPoint(center.x() - size.width() / 2, m_globalAnchor.top() - 1));
        break;
    case Qt::LeftEdge:
        frame.moveTopRight(QPoint(m_globalAnchor.left() - 1, center.y() - size.height() / 2));
        break;
    case Qt::RightEdge:
        frame.moveTopLeft(QPoint(m_globalAnchor.right() + 1, center.y() - size.height() / 2));
        break;
    case Qt::BottomEdge:
        frame.moveTopLeft(QPoint(center.x() - size.width() / 2, m_globalAnchor.bottom() + 1));
        break;
    }
    // Stay on the screen: flip to the other side when the preferred one has no room.
    if (const QScreen *screen = QGuiApplication::screenAt(center)) {
        const QRect available = screen->availableGeometry();
        if (m_edge == Qt::BottomEdge && frame.bottom() > available.bottom())
            frame.moveBottom(m_globalAnchor.top() - 1);
        else if (m_edge == Qt::TopEdge && frame.top() < available.top())
            frame.moveTop(m_globalAnchor.bottom() + 1);
        frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - size.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - size.height() + 1)));
    }
    setGeometry(frame);
}

void TagEditorPopover::keyPressEvent(QKeyEvent *event)
{
    if (!PopoverWindowKeys::pass(this, *event))
        QFrame::keyPressEvent(event);
}
