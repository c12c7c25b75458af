#include "platform/ui/FocusMark.h"

#include <QPainter>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>

double FocusMark::contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusMark::colour(const QPalette &palette, QPalette::ColorGroup group, bool selected)
{
    const QColor behind = palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor mark = palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight);
    return contrast(mark, behind) < 3 ? palette.color(group, QPalette::Text) : mark;
}

void FocusMark::paintOnRow(QPainter *painter, const QStyleOptionViewItem &option, QPalette::ColorGroup group)
{
    if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_KeyboardFocusChange))
        return;
    paintFrame(painter, option.rect, colour(option.palette, group, option.state & QStyle::State_Selected));
}

void FocusMark::paintFrame(QPainter *painter, const QRectF &rect, const QColor &colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(rect.adjusted(1, 1, -1, -1), 4, 4);
    painter->restore();
}

void FocusMark::paintRing(QPainter *painter, const QRectF &rect, const QColor &colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(rect.adjusted(1, 1, -1, -1));
    painter->restore();
}
