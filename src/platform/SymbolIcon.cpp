#include "platform/SymbolIcon.h"

#include "platform/IconTheme.h"

#include <QHash>

QIcon SymbolIcon::named(const QString &name)
{
    // Platform symbol name -> freedesktop icon name.
    static const QHash<QString, QString> table = {
        {QStringLiteral("folder.fill"), QStringLiteral("folder")},
    };
    const QString themeName = table.value(name);
    if (themeName.isEmpty())
        return {};
    IconTheme::ensure();
    return QIcon::fromTheme(themeName);
}
