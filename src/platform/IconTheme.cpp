#include "platform/IconTheme.h"

#include <QIcon>
#include <QStandardPaths>

void IconTheme::ensure()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Without a desktop's platform theme (a bare window manager, Xvfb) Qt names "hicolor", which holds
    // almost no icons: files and places would show none. Such a session gets Adwaita instead.
    const QString fallback = QStringLiteral("Adwaita");
    const QString hicolor = QStringLiteral("hicolor");
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == hicolor)
        QIcon::setFallbackThemeName(fallback);
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != hicolor)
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
