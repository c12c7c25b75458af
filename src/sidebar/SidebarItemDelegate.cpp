#include "sidebar/SidebarItemDelegate.h"

#include "platform/SymbolIcon.h"
#include "platform/ui/FocusMark.h"
#include "sidebar/SidebarItemModel.h"
#include "views/FocusSelectionLook.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

SidebarItemType typeOf(const QModelIndex &index)
{
    return SidebarItemType(index.data(SidebarItemModel::TypeRole).toInt());
}

QFont fontOf(const QStyleOptionViewItem &option, qreal points, QFont::Weight weight)
{
    QFont font = option.font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace

QRect SidebarItemDelegate::ejectButtonRect(const QRect &cellRect)
{
    return QRect(cellRect.right() - 4 - iconSide + 1, cellRect.center().y() - iconSide / 2 + 1, iconSide, iconSide);
}

bool SidebarItemDelegate::isVolumeRow(const QModelIndex &index)
{
    const SidebarItemType type = typeOf(index);
    return type == SidebarItemType::internalVolume || type == SidebarItemType::externalVolume
        || type == SidebarItemType::networkVolume;
}

QSize SidebarItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = QStyledItemDelegate::sizeHint(option, index).width();
    if (typeOf(index) == SidebarItemType::header) {
        const bool favorites = index.data(SidebarItemModel::IsFavoritesHeaderRole).toBool();
        return QSize(width, headerTopSpacing(favorites) + headerBaseHeight);
    }
    return QSize(width, rowHeight);
}

void SidebarItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (typeOf(index) == SidebarItemType::header)
        paintHeader(painter, option, index);
    else
        paintRow(painter, option, index);
}

void SidebarItemDelegate::paintHeader(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const bool favorites = index.data(SidebarItemModel::IsFavoritesHeaderRole).toBool();
    const QFont font = fontOf(option, 8.5, QFont::DemiBold); // 11 points on the platform's scale
    const QRect text = option.rect.adjusted(2, headerTopSpacing(favorites), -4, 0);
    painter->save();
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::PlaceholderText));
    const QString elided = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elided);
    painter->restore();
}

void SidebarItemDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const bool missing = index.data(SidebarItemModel::IsMissingRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const QRect cell = option.rect;
    painter->save();
    if (missing)
        painter->setOpacity(0.5);
    const QRect iconRect(cell.left() + 2, cell.center().y() - iconSide / 2 + 1, iconSide, iconSide);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);

    int textRight = cell.right() - 4;
    if (isVolumeRow(index)) {
        const QRect eject = ejectButtonRect(cell);
        SymbolIcon::named(QStringLiteral("eject")).paint(painter, eject, Qt::AlignCenter);
        textRight = eject.left() - 4;
    }
    const QVariant badge = index.data(SidebarItemModel::BadgeTextRole);
    if (badge.isValid()) {
        const QFont badgeFont = fontOf(option, 7.5, QFont::DemiBold); // 10 points on the platform's scale
        const QString text = badge.toString();
        const int width = std::max(22, QFontMetrics(badgeFont).horizontalAdvance(text) + 6);
        const QRect container(cell.right() - 4 - width + 1, cell.center().y() - 9 + 1, width, 18);
        QPainterPath pill;
        pill.addRoundedRect(container, 9, 9);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(pill, option.palette.color(QPalette::PlaceholderText));
        painter->setFont(badgeFont);
        painter->setPen(option.palette.color(QPalette::Base));
        painter->drawText(container.adjusted(3, 0, -3, 0), Qt::AlignCenter, text);
        textRight = container.left() - 6;
    }
    const QFont font = fontOf(option, option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 10, QFont::Normal);
    const QRect textRect(iconRect.right() + 1 + 6, cell.top(), std::max(0, textRight - iconRect.right() - 6), cell.height());
    QColor color = option.palette.color(FocusSelectionLook::colorGroup(option),
                                        selected ? QPalette::HighlightedText : QPalette::Text);
    if (missing)
        color = option.palette.color(QPalette::Disabled, QPalette::Text);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
    painter->restore();
    // While the sidebar holds the keys its current row shows where they are, selected or not:
    // once its selection has gone (the pane went elsewhere) nothing else would, after a click too.
    QStyleOptionViewItem marked = option;
    if ((option.state & QStyle::State_HasFocus) && !selected)
        marked.state |= QStyle::State_KeyboardFocusChange;
    FocusMark::paintOnRow(painter, marked, FocusSelectionLook::colorGroup(option));
}
