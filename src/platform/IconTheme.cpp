#include "platform/IconTheme.h"

#include <QIcon>
#include <QStandardPaths>

void IconTheme::ensure()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString fallback = QStringLiteral("Adwaita");
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(fallback);
    if (!QIcon::themeName().isEmpty())
        return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                         QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory);
    for (const QString &path : system) {
        if (!paths.contains(path))
            paths.append(path);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(fallback);
}
