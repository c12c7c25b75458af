#include "app/SidebarSupportButton.h"

#include "platform/SymbolIcon.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}
} // namespace

SidebarSupportButton::SidebarSupportButton(const QString &title, QWidget *parent)
    : QPushButton(title, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    updateAppearance();
}

QSize SidebarSupportButton::sizeHint() const
{
    const QSize standard = QPushButton::sizeHint();
    return {standard.width() + 12, standard.height()};
}

void SidebarSupportButton::updateAppearance()
{
    m_updatingAppearance = true;
    if (isHidden())
        m_pointerInside = false;
    const QColor tint = m_pointerInside ? QColor(Qt::white) : palette().color(QPalette::PlaceholderText);
    const qreal ratio = devicePixelRatioF();
    const int side = 14;
    setIcon(m_pointerInside ? QIcon(SymbolIcon::tinted(QStringLiteral("heart.fill"), side, QColor(255, 59, 48), ratio))
                            : QIcon(SymbolIcon::tinted(QStringLiteral("heart"), side, tint, ratio)));
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, tint);
    setPalette(colours);
    update();
    m_updatingAppearance = false;
}

void SidebarSupportButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    m_pointerInside = true;
    updateAppearance();
}

void SidebarSupportButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_pointerInside = false;
    updateAppearance();
}

void SidebarSupportButton::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    updateAppearance();
}

void SidebarSupportButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // The tint set by updateAppearance comes back here as a palette change too.
    if (event->type() == QEvent::PaletteChange && !m_updatingAppearance)
        updateAppearance();
}

void SidebarSupportButton::paintEvent(QPaintEvent *event)
{
    if (!m_pointerInside) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal grey = isDark(palette()) ? 0.12 : 0.36;
    QPainterPath backdrop;
    backdrop.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10, 10);
    painter.fillPath(backdrop, QColor::fromRgbF(grey, grey, grey));
    // The cell's interior, 6 px in from each side: image then title.
    const QRect inner = rect().adjusted(6, 0, -6, 0);
    const QSize iconSize(14, 14);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int total = iconSize.width() + (text().isEmpty() ? 0 : 4 + textWidth);
    int x = inner.left() + std::max(0, (inner.width() - total) / 2);
    icon().paint(&painter, QRect(QPoint(x, inner.center().y() - iconSize.height() / 2), iconSize));
    x += iconSize.width() + 4;
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRect(x, inner.top(), inner.right() - x, inner.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
