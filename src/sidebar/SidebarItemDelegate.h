#pragma once

#include <QStyledItemDelegate>

// Draws the four kinds of sidebar cell from what the model worked out when the rows were built:
// section headers (the Favorites header 10 points lower than the others), plain rows (a missing
// folder dimmed), volume rows with their eject button, and workspace sets with their count
// badge. Row heights: 24, headers 21, the Favorites header 27. It also says where a volume
// row's eject button is, for the view's hit test.
class SidebarItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 24;
    static constexpr int headerBaseHeight = 17; // 13 + 4, plus the header's top spacing
    static constexpr int iconSide = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    static int headerTopSpacing(bool isFavoritesHeader) { return isFavoritesHeader ? 10 : 4; }
    // The eject button of a volume row whose cell is cellRect.
    static QRect ejectButtonRect(const QRect &cellRect);
    static bool isVolumeRow(const QModelIndex &index);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintHeader(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
