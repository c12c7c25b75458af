#include "info/ui/TagColorBallButton.h"

#include <QPainter>
#include <QPainterPath>

TagColorBallButton::TagColorBallButton(TagColor color, QWidget *parent) : QAbstractButton(parent), m_color(color)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(TagColors::localizedName(color));
    setAccessibleName(TagColors::localizedName(color));
}

void TagColorBallButton::setMark(Mark mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    update();
}

QSize TagColorBallButton::sizeHint() const
{
    return {diameter + 4, diameter + 4};
}

void TagColorBallButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TagColorBallButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TagColorBallButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ball = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QColor fill = TagColors::displayColor(m_color);
    painter.setPen(QPen(fill.darker(m_hovered || isDown() ? 140 : 115), 1));
    painter.setBrush(isDown() ? fill.darker(110) : fill);
    painter.drawEllipse(ball.adjusted(0.5, 0.5, -0.5, -0.5));
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
    if (m_mark == Mark::none)
        return;
    // Yellow is light: its mark is dark, every other colour's is white.
    const QColor markColor = m_color == TagColor::Yellow ? QColor(0, 0, 0, 200) : QColor(Qt::white);
    painter.setPen(QPen(markColor, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = ball.center();
    const qreal r = ball.width() / 2;
    if (m_mark == Mark::some) {
        painter.drawLine(QPointF(c.x() - r * 0.4, c.y()), QPointF(c.x() + r * 0.4, c.y()));
        return;
    }
    QPainterPath check;
    check.moveTo(c.x() - r * 0.42, c.y() + r * 0.02);
    check.lineTo(c.x() - r * 0.1, c.y() + r * 0.34);
    check.lineTo(c.x() + r * 0.45, c.y() - r * 0.32);
    painter.drawPath(check);
}
