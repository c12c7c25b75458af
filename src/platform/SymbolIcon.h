#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// System symbols by their platform names ("folder.fill", ...), drawn from the icon theme, or
// painted here for the marks no freedesktop theme has (tag, badges). Painted symbols are black
// shapes meant to be tinted.
class SymbolIcon
{
public:
    // The icon standing in for the symbol; a null icon for a name without one.
    static QIcon named(const QString &name);

    // The symbol at side x side device-independent pixels in one colour; null for an unknown name.
    static QPixmap tinted(const QString &name, int side, const QColor &color, qreal devicePixelRatio);
};
