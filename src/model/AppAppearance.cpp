#include "model/AppAppearance.h"

#include "platform/L10n.h"
#include "platform/UserDefaults.h"

QString rawValue(AppAppearance appearance)
{
    switch (appearance) {
    case AppAppearance::automatic:
        return QStringLiteral("auto");
    case AppAppearance::light:
        return QStringLiteral("light");
    case AppAppearance::dark:
        return QStringLiteral("dark");
    }
    return {};
}

std::optional<AppAppearance> appAppearanceFromRawValue(const QString &text)
{
    for (AppAppearance appearance : allAppAppearances()) {
        if (rawValue(appearance) == text)
            return appearance;
    }
    return std::nullopt;
}

QList<AppAppearance> allAppAppearances()
{
    return {AppAppearance::automatic, AppAppearance::light, AppAppearance::dark};
}

QString title(AppAppearance appearance)
{
    switch (appearance) {
    case AppAppearance::automatic:
        return L10n::text(QStringLiteral("prefs.appearance.auto"));
    case AppAppearance::light:
        return L10n::text(QStringLiteral("prefs.appearance.light"));
    case AppAppearance::dark:
        return L10n::text(QStringLiteral("prefs.appearance.dark"));
    }
    return {};
}

AppAppearance loadAppAppearance(const UserDefaults &defaults)
{
    const QString stored = defaults.stringForKey(QStringLiteral("appAppearance"));
    if (stored == QLatin1String("light"))
        return AppAppearance::light;
    if (stored == QLatin1String("dark"))
        return AppAppearance::dark;
    return AppAppearance::automatic;
}
