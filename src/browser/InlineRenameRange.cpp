#include "browser/InlineRenameRange.h"

InlineRenameRange InlineRenameRange::forName(const QString &name, bool isDirectory)
{
    if (isDirectory)
        return {0, int(name.size())};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {0, int(name.size())};
    return {0, int(dot)};
}
