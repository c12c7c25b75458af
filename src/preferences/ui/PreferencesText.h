#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The few text styles of the preference pages.
namespace PreferencesText {

// The UI font at a size given on the pages' own scale, where the UI font's size stands for 13.
QFont scaledFont(const QFont &uiFont, qreal points);
// A section title: 12 on that scale, semibold, in the secondary colour.
QLabel *sectionTitle(const QString &text, QWidget *parent = nullptr);
// A wrapping note in the secondary colour; points on the pages' scale, 0 keeps the UI font.
QLabel *secondaryNote(const QString &text, qreal pointSize = 0, QWidget *parent = nullptr);
// Gives the label the secondary (true) or the primary text colour, following the palette.
void setSecondary(QLabel *label, bool secondary);
// A label column of the General page: a fixed width, text at the leading edge. The label names
// control for screen readers (a combo box or switch there is otherwise known by its value only).
QLabel *labelColumn(const QString &text, int width, QWidget *parent = nullptr, QWidget *control = nullptr);
// A one-point line across the page in the separator colour.
QWidget *separator(QWidget *parent = nullptr);

} // namespace PreferencesText
