#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QWidget>
#include <functional>

class QLabel;

// One tag name as a rounded, coloured pill with a centred label. It reacts on mouse press:
// onMouseDown when set, else onClick when set, else the press goes on to the parent. It never
// takes the keyboard focus.
class TagPillChipView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 9;

    TagPillChipView(const QString &text, const QColor &backgroundColor, const QColor &textColor,
                    const QFont &font, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QString text() const;
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor textColor() const { return m_textColor; }
    // The label's natural size, from which the pill's size follows.
    QSizeF labelSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    std::function<void()> onClick;
    std::function<void(QMouseEvent *event)> onMouseDown;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_label;
    const QColor m_backgroundColor;
    const QColor m_textColor;
};
