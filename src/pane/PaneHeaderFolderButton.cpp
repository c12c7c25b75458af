#include "pane/PaneHeaderFolderButton.h"

#include "pane/PaneChromeColors.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int iconSide = 14;
constexpr int iconGap = 4;

} // namespace

PaneHeaderFolderButton::PaneHeaderFolderButton(QWidget *parent)
    : QAbstractButton(parent)
    , menuRunner([](QMenu &menu, const QPoint &pos) { menu.exec(pos); })
{
    setFocusPolicy(Qt::NoFocus);
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    setFont(font);
}

void PaneHeaderFolderButton::setFolderIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void PaneHeaderFolderButton::setEmphasized(bool emphasized)
{
    m_emphasized = emphasized;
    update();
}

QSize PaneHeaderFolderButton::sizeHint() const
{
    return {iconSide + iconGap + fontMetrics().horizontalAdvance(text()) + 2, 20};
}

void PaneHeaderFolderButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int iconTop = (height() - iconSide) / 2;
    if (!m_icon.isNull())
        m_icon.paint(&painter, QRect(0, iconTop, iconSide, iconSide), Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect textRect(iconSide + iconGap, 0, std::max(0, width() - iconSide - iconGap), height());
    painter.setPen(m_emphasized && isEnabled() ? PaneChromeColors::label(palette()) : PaneChromeColors::secondaryLabel(palette()));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

void PaneHeaderFolderButton::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenuProvider ? contextMenuProvider() : nullptr;
    if (!menu) {
        QAbstractButton::contextMenuEvent(event);
        return;
    }
    menuRunner(*menu, event->globalPos());
    menu->deleteLater();
}
