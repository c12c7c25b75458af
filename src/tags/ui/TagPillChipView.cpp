#include "tags/ui/TagPillChipView.h"

#include "tags/TagPillLayout.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

TagPillChipView::TagPillChipView(const QString &text, const QColor &backgroundColor, const QColor &textColor,
                                 const QFont &font, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_backgroundColor(backgroundColor), m_textColor(textColor)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // Tag names are text, never markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(text);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, textColor);
    m_label->setPalette(palette);
    resize(sizeHint());
}

QString TagPillChipView::text() const
{
    return m_label->text();
}

QSizeF TagPillChipView::labelSize() const
{
    const QFontMetricsF metrics(m_label->font());
    return QSizeF(std::ceil(metrics.horizontalAdvance(m_label->text())), std::ceil(metrics.height()));
}

QSize TagPillChipView::sizeHint() const
{
    const QSizeF label = labelSize();
    return QSize(int(std::ceil(TagPillLayout::pillWidth(label))), int(std::ceil(TagPillLayout::pillHeight(label))));
}

void TagPillChipView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, m_backgroundColor);
}

void TagPillChipView::resizeEvent(QResizeEvent *)
{
    const int h = int(TagPillLayout::horizontalPadding);
    const int v = int(TagPillLayout::verticalPadding);
    m_label->setGeometry(std::max(0, h), std::max(0, v), std::max(0, width() - 2 * h), std::max(0, height() - 2 * v));
}

void TagPillChipView::mousePressEvent(QMouseEvent *event)
{
    if (onMouseDown) {
        onMouseDown(event);
        event->accept();
        return;
    }
    if (onClick) {
        onClick();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
