#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class UserDefaults;

// The interface language the user chose; stored under "appLanguage" as its text.
enum class AppLanguage { system, japanese, english };

QString rawValue(AppLanguage language);
std::optional<AppLanguage> appLanguageFromRawValue(const QString &text);

// The choice stored under "appLanguage": "ja" or "en", anything else (or nothing) is system.
AppLanguage loadAppLanguage(const UserDefaults &defaults);

// "ja" or "en": the chosen language, or for system the first preferred language that is
// Japanese or English (underscores read as hyphens, the first piece compared without case),
// else "en".
QString resolveLanguageCode(const QStringList &preferredLanguages, AppLanguage language);

// At program start, before anything reads a text: resolves the language of this run and writes
// it as the only entry of "AppleLanguages" in the volatile domain, so the user's stored
// language order is never touched. Records appliedAppLanguage and effectiveLanguageCode, and
// makes the default locale speak the language (applyFormattingLocale).
void applyAppLanguage(UserDefaults &defaults);

// Makes QLocale's default (dates, numbers, file kinds) the language of code ("ja" or "en"): the
// system's locale when it has that language, else the language's own main locale.
void applyFormattingLocale(const QString &code);

// The choice read by applyAppLanguage (system before it ran).
AppLanguage appliedAppLanguage();
// The language code of this run as applyAppLanguage resolved it ("en" before it ran).
QString effectiveLanguageCode();
