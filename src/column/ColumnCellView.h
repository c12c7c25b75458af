#pragma once

#include "views/FileItemCellServices.h"

#include <QStyledItemDelegate>

// Draws one row of a column: the item's icon (or a 16-point thumbnail of a picture or movie),
// its name elided in the middle, its tag dots with a mark for further tags, a chevron for rows
// that lead to a folder, and a ring over the icon while an operation still writes the item.
// A cut, hidden or unfinished item is drawn at 0.4 opacity; while the ring shows, only the icon,
// name and tag marks are dimmed. Painting reads memory only (see FileItemCellServices); no
// widget per row.
class ColumnCellView : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kIconSide = 18;
    static constexpr qreal kThumbnailPoints = 16;
    static constexpr qreal kRingSide = 16;
    static constexpr qreal kArrowSide = 10;

    explicit ColumnCellView(FileItemCellServices &services, QObject *parent = nullptr);

    // Geometry of one row (row rectangle in viewport coordinates).
    static QRectF iconRect(const QRectF &row);
    static QRectF ringRect(const QRectF &row);
    static QRectF arrowRect(const QRectF &row);
    static QRectF dotsRect(const QRectF &row, qreal containerWidth);
    static QRectF nameRect(const QRectF &row, qreal containerWidth);
    // Where the further-tags mark lies inside the dots container (y upwards from its bottom).
    static QRectF markFrame(qsizetype dotCount, qreal dotsWidth);
    // The row's and the content's opacity for the item's state.
    static std::pair<qreal, qreal> opacities(bool cut, bool hidden, bool inProgress, bool ringShown);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    FileItemCellServices &m_services;
};
