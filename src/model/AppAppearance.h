#pragma once

#include <QList>
#include <QString>
#include <optional>

class UserDefaults;

// The appearance the user chose; stored under "appAppearance" as its text. The automatic case
// is stored as "auto" (a keyword in C++, hence the longer name).
enum class AppAppearance { automatic, light, dark };

QString rawValue(AppAppearance appearance);
std::optional<AppAppearance> appAppearanceFromRawValue(const QString &text);
QList<AppAppearance> allAppAppearances();
QString title(AppAppearance appearance);

// "light" or "dark" as stored; anything else (or nothing) is automatic.
AppAppearance loadAppAppearance(const UserDefaults &defaults);
