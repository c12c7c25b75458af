#include "preferences/ui/WorkspaceTreeDelegate.h"

#include "preferences/WorkspaceTreeModel.h"

#include <QApplication>
#include <QPainter>

void WorkspaceTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString detail = index.data(WorkspaceTreeModel::detailRole).toString();
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    int detailWidth = 0;
    if (!detail.isEmpty())
        detailWidth = item.fontMetrics.horizontalAdvance(detail) + 8;
    // The name gives way to the detail, which always shows in full.
    QStyleOptionViewItem name = item;
    name.rect.setRight(item.rect.right() - detailWidth);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
    name.backgroundBrush = Qt::NoBrush;
    name.state &= ~QStyle::State_HasFocus;
    name.showDecorationSelected = false;
    QStyleOptionViewItem text = name;
    text.state &= ~QStyle::State_Selected;
    if (item.state & QStyle::State_Selected)
        text.palette.setColor(QPalette::Text, item.palette.color(QPalette::HighlightedText));
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, item.widget);
    if (detail.isEmpty())
        return;
    painter->save();
    const QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    QColor color = item.palette.color(group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::PlaceholderText);
    painter->setPen(color);
    const QRect detailRect = item.rect.adjusted(0, 0, -6, 0);
    painter->drawText(detailRect, Qt::AlignRight | Qt::AlignVCenter, detail);
    painter->restore();
}

QSize WorkspaceTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(rowHeight);
    return size;
}
