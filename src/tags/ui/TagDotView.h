#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QPainter;

// One tag colour drawn as a small filled circle with a faint white rim. The paint functions are
// static so that item delegates of the file views draw dots straight into their rows, without a
// widget per dot; the widget serves places that lay out real views.
class TagDotView : public QWidget
{
    Q_OBJECT
public:
    // The dots of a row: each `diameter` wide and high, `step` apart from left edge to left edge,
    // so neighbours overlap by diameter - step and the first (leftmost) dot lies on top.
    struct RowGeometry
    {
        qreal diameter;
        qreal step;
    };
    // List and column rows: 10-point dots overlapping by 4.
    static constexpr RowGeometry rowCellGeometry{10, 6};
    // Icon grid items: 8-point dots overlapping by 3.
    static constexpr RowGeometry gridItemGeometry{8, 5};

    explicit TagDotView(const QColor &color = Qt::transparent, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Does not repaint: the owner calls update() when it is done changing the dot.
    void setColor(const QColor &color) { m_color = color; }

    // A circle filling rect less half a point on every side, in color, rimmed in white at 30 %.
    static void paint(QPainter &painter, const QRectF &rect, const QColor &color);
    // A row of dots from origin (the first dot's top-left corner), colours in display order.
    static void paintRow(QPainter &painter, const QPointF &origin, const QList<QColor> &colors,
                         RowGeometry geometry);
    // The width of a row of count dots; 0 for none.
    static qreal rowWidth(qsizetype count, RowGeometry geometry);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
