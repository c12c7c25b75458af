#pragma once

#include <QString>

class QLabel;
class QWidget;

// The few text styles of the preference pages.
namespace PreferencesText {

// A section title: the UI font at 12 points, semibold, in the secondary colour.
QLabel *sectionTitle(const QString &text, QWidget *parent = nullptr);
// A wrapping note in the secondary colour; pointSize 0 keeps the UI font's size.
QLabel *secondaryNote(const QString &text, qreal pointSize = 0, QWidget *parent = nullptr);
// Gives the label the secondary (true) or the primary text colour, following the palette.
void setSecondary(QLabel *label, bool secondary);
// A label column of the General page: a fixed width, text at the leading edge.
QLabel *labelColumn(const QString &text, int width, QWidget *parent = nullptr);
// A one-point line across the page in the separator colour.
QWidget *separator(QWidget *parent = nullptr);

} // namespace PreferencesText
