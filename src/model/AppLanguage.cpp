#include "model/AppLanguage.h"

#include "platform/UserDefaults.h"

#include <QLocale>
#include <atomic>

namespace {

// Written once at program start, on the main thread, before anything reads them.
std::atomic<AppLanguage> g_appliedLanguage{AppLanguage::system};
std::atomic<bool> g_japaneseApplied{false};

} // namespace

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return QStringLiteral("system");
    case AppLanguage::japanese:
        return QStringLiteral("ja");
    case AppLanguage::english:
        return QStringLiteral("en");
    }
    return {};
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString &text)
{
    for (AppLanguage language : {AppLanguage::system, AppLanguage::japanese, AppLanguage::english}) {
        if (rawValue(language) == text)
            return language;
    }
    return std::nullopt;
}

AppLanguage loadAppLanguage(const UserDefaults &defaults)
{
    const QString stored = defaults.stringForKey(QStringLiteral("appLanguage"));
    if (stored == QLatin1String("ja"))
        return AppLanguage::japanese;
    if (stored == QLatin1String("en"))
        return AppLanguage::english;
    return AppLanguage::system;
}

QString resolveLanguageCode(const QStringList &preferredLanguages, AppLanguage language)
{
    if (language == AppLanguage::japanese)
        return QStringLiteral("ja");
    if (language == AppLanguage::english)
        return QStringLiteral("en");
    for (QString entry : preferredLanguages) {
        entry.replace(QLatin1Char('_'), QLatin1Char('-'));
        const QStringList pieces = entry.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            continue;
        const QString first = pieces.first().toLower();
        if (first == QLatin1String("ja"))
            return QStringLiteral("ja");
        if (first == QLatin1String("en"))
            return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

void applyAppLanguage(UserDefaults &defaults)
{
    const AppLanguage chosen = loadAppLanguage(defaults);
    g_appliedLanguage = chosen;
    QStringList preferred = defaults.stringArrayForKey(QStringLiteral("AppleLanguages"));
    if (preferred.isEmpty())
        preferred = QLocale::system().uiLanguages();
    const QString code = resolveLanguageCode(preferred, chosen);
    g_japaneseApplied = code == QLatin1String("ja");
    defaults.setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{code});
    applyFormattingLocale(code);
}

void applyFormattingLocale(const QString &code)
{
    // Dates, numbers and the kinds of files (MIME comments follow the default locale's languages)
    // speak the program's language. The system's own locale is kept when it speaks that language
    // already, so its regional formats (en_GB dates, say) stay.
    const QLocale::Language language = code == QLatin1String("ja") ? QLocale::Japanese : QLocale::English;
    const QLocale system = QLocale::system();
    if (system.language() == language)
        QLocale::setDefault(system);
    else
        QLocale::setDefault(QLocale(language, language == QLocale::Japanese ? QLocale::Japan : QLocale::UnitedStates));
}

AppLanguage appliedAppLanguage()
{
    return g_appliedLanguage;
}

QString effectiveLanguageCode()
{
    return g_japaneseApplied ? QStringLiteral("ja") : QStringLiteral("en");
}
