#include "pane/PaneHoverCircleButton.h"

#include "pane/PaneChromeColors.h"
#include "platform/SymbolIcon.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

PaneHoverCircleButton::PaneHoverCircleButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_tint([](const QPalette &palette) { return PaneChromeColors::secondaryLabel(palette); })
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

void PaneHoverCircleButton::setSymbol(const QString &name, int pointSize)
{
    m_symbol = name;
    m_symbolSize = pointSize;
    update();
}

void PaneHoverCircleButton::setHoverFillAlpha(qreal alpha)
{
    m_hoverFillAlpha = alpha;
    update();
}

void PaneHoverCircleButton::setSymbolVerticalOffset(qreal offset)
{
    m_symbolVerticalOffset = offset;
    update();
}

void PaneHoverCircleButton::setContentTint(std::function<QColor(const QPalette &)> tint)
{
    m_tint = std::move(tint);
    update();
}

void PaneHoverCircleButton::setPointerInside(bool inside)
{
    if (m_pointerInside == inside)
        return;
    m_pointerInside = inside;
    update();
}

QColor PaneHoverCircleButton::circleFill() const
{
    return m_pointerInside ? PaneChromeColors::separator(palette(), m_hoverFillAlpha) : QColor(Qt::transparent);
}

void PaneHoverCircleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal d = std::min(width(), height());
    const QRectF circle((width() - d) * 0.5, (height() - d) * 0.5, d, d);
    if (m_pointerInside) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(circleFill());
        painter.drawEllipse(circle);
    }
    QColor tint = m_tint(palette());
    if (!isEnabled())
        tint.setAlphaF(tint.alphaF() * 0.5f);
    const int side = std::min<int>(m_symbolSize, int(d));
    const QPixmap symbol = SymbolIcon::tinted(m_symbol, side, tint, devicePixelRatioF());
    if (symbol.isNull())
        return;
    const QPointF topLeft(circle.center().x() - side / 2.0, circle.center().y() - side / 2.0 + m_symbolVerticalOffset);
    painter.drawPixmap(topLeft, symbol);
}

void PaneHoverCircleButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setPointerInside(true);
}

void PaneHoverCircleButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setPointerInside(false);
}

void PaneHoverCircleButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        update();
}
