#pragma once

#include <QIcon>
#include <QString>

// System symbols by their platform names ("folder.fill", ...), drawn from the icon theme.
class SymbolIcon
{
public:
    // The theme icon standing in for the symbol; a null icon for a name without one.
    static QIcon named(const QString &name);
};
