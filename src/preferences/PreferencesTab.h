#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The pages of the Preferences window, in the order of its navigation list.
enum class PreferencesTab { general, sidebar, fileTemplate, notifications };

QString rawValue(PreferencesTab tab);
// Nothing for a text that names no page (the comparison keeps case).
std::optional<PreferencesTab> preferencesTabFromRawValue(const QString &text);
QList<PreferencesTab> allPreferencesTabs();
// The localised title, looked up at every call.
QString title(PreferencesTab tab);
// The name of the symbol shown beside the title (SymbolIcon::named).
QString symbolName(PreferencesTab tab);

inline size_t qHash(PreferencesTab tab, size_t seed = 0)
{
    return ::qHash(rawValue(tab), seed);
}
