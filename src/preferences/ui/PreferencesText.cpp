#include "preferences/ui/PreferencesText.h"

#include <QFrame>
#include <QLabel>

namespace PreferencesText {

QFont scaledFont(const QFont &uiFont, qreal points)
{
    QFont font = uiFont;
    if (uiFont.pointSizeF() > 0)
        font.setPointSizeF(uiFont.pointSizeF() * points / 13);
    return font;
}

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = scaledFont(label->font(), 12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    setSecondary(label, true);
    return label;
}

QLabel *secondaryNote(const QString &text, qreal pointSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (pointSize > 0)
        label->setFont(scaledFont(label->font(), pointSize));
    setSecondary(label, true);
    return label;
}

void setSecondary(QLabel *label, bool secondary)
{
    label->setForegroundRole(secondary ? QPalette::PlaceholderText : QPalette::WindowText);
}

QLabel *labelColumn(const QString &text, int width, QWidget *parent, QWidget *control)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    if (control)
        label->setBuddy(control);
    return label;
}

QWidget *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    // Mid is the palette's line colour in both of our palettes.
    line->setBackgroundRole(QPalette::Mid);
    return line;
}

} // namespace PreferencesText
