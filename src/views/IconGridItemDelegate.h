#pragma once

#include "views/DropTargetState.h"

#include <QFont>
#include <QStyledItemDelegate>
#include <functional>

class QTextLayout;

// Draws one cell of the icon grid: the icon or content thumbnail at the top, below it the
// further-tags mark, the tag dots and the name in at most two lines (the second elided in the
// middle), the drop-zone badge and the transfer ring on the icon, the selected look and the drag
// look. The rename editor is a line edit over the name, wider than the cell where the name
// being typed needs it. Geometry is in points of the cell, whose side is the icon size plus 42.
class IconGridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kCellExtra = 42;
    static constexpr qreal kIconTop = 8;
    static constexpr qreal kNameGap = 4;
    static constexpr qreal kMarkSide = 9;
    static constexpr qreal kRowSpacing = 2;
    static constexpr qreal kBadgeSide = 16;
    static constexpr qreal kRingSide = 24;

    explicit IconGridItemDelegate(QObject *parent = nullptr);

    // The drag look of a row, asked while painting.
    void setDropTargetStateProvider(std::function<DropTargetState(int row)> provider);

    static QRectF iconRect(const QRectF &cell, qreal iconSize);
    static QRectF badgeRect(const QRectF &cell, qreal iconSize);
    static QRectF ringRect(const QRectF &cell, qreal iconSize);
    // The area the name row may use: below the icon, 2 from the sides, 4 above the bottom.
    static QRectF nameArea(const QRectF &cell, qreal iconSize);
    // The tag dots' rectangles, left to right, for count dots starting at x; the first lies on top.
    static QList<QRectF> dotRects(qreal x, qreal centerY, int count);
    // The name's lines: the text wrapped into the width, at most two lines, the second elided in
    // the middle when the rest does not fit.
    static QStringList nameLines(const QString &name, const QFont &font, qreal width);
    // The name as one line shows it: its line breaks become spaces.
    static QString singleLineName(QString name);
    static QFont nameFont(const QFont &base);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    static qreal iconSizeOf(const QRectF &cell) { return cell.width() - kCellExtra; }
    // The further-tags mark, the dots and the name, centred under the icon; the name at
    // nameOpacity (inside the dimmed row, so a transfer dims it twice).
    void paintNameRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                      const QPalette &palette, bool selectedLook, qreal nameOpacity) const;

    std::function<DropTargetState(int)> m_dropTargetState;
};
