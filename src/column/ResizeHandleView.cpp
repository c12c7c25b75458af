#include "column/ResizeHandleView.h"

#include "column/HorizontalScrollView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

ResizeHandleView::ResizeHandleView(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
}

void ResizeHandleView::placeAlongTrailingEdge()
{
    if (QWidget *owner = parentWidget()) {
        setGeometry(owner->width() - kWidth, 0, kWidth, owner->height());
        raise();
    }
}

int ResizeHandleView::clampedWidth(int startWidth, int distance, int minimum, int maximum)
{
    return std::max(std::min(startWidth + distance, maximum), minimum);
}

void ResizeHandleView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_target.currentWidth || !m_target.setWidth) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Screen coordinates: the handle itself moves while the column grows, and so may the native
    // window a preview's video surface gives the strip, in which window positions are counted.
    m_dragging = true;
    m_startX = event->globalPosition().x();
    m_startWidth = m_target.currentWidth();
    // A strip scrolled to its end (the preview in view) stays at its end while a column widens,
    // rather than the preview being pushed off its right side.
    m_strip = stripAround();
    m_keepStripEnd = m_strip && m_strip->horizontalScrollBar()->value() >= m_strip->horizontalScrollBar()->maximum();
    event->accept();
}

HorizontalScrollView *ResizeHandleView::stripAround() const
{
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *strip = qobject_cast<HorizontalScrollView *>(ancestor))
            return strip;
    }
    return nullptr;
}

void ResizeHandleView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int distance = qRound(event->globalPosition().x() - m_startX);
    m_target.setWidth(clampedWidth(m_startWidth, distance, m_target.minimum, m_target.maximum));
    if (m_keepStripEnd && m_strip) {
        // The strip takes its new width first, so that its new end can be reached.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_strip->horizontalScrollBar()->setValue(m_strip->horizontalScrollBar()->maximum());
    }
    event->accept();
}

void ResizeHandleView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    event->accept();
}
