#pragma once

#include <QColor>
#include <QWidget>

// A plain painted view of the tab bar (track, fades, separators, bottom line, drop gap): a fill
// colour or a linear gradient, with rounded corners. It keeps resolved colours; its owner sets
// them again when the palette changes. It never takes the mouse.
class TabBarLayerView : public QWidget
{
    Q_OBJECT
public:
    explicit TabBarLayerView(QWidget *parent = nullptr);

    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    // A gradient from start to end, top to bottom or left to right; it replaces the fill.
    void setGradient(const QColor &start, const QColor &end, Qt::Orientation orientation);
    QColor gradientStart() const { return m_gradientStart; }
    QColor gradientEnd() const { return m_gradientEnd; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::transparent;
    QColor m_gradientStart;
    QColor m_gradientEnd;
    Qt::Orientation m_orientation = Qt::Vertical;
    double m_cornerRadius = 0;
};
