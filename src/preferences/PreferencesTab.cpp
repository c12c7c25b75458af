#include "preferences/PreferencesTab.h"

#include "platform/L10n.h"

QString rawValue(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return QStringLiteral("general");
    case PreferencesTab::sidebar:
        return QStringLiteral("sidebar");
    case PreferencesTab::fileTemplate:
        return QStringLiteral("fileTemplate");
    case PreferencesTab::notifications:
        return QStringLiteral("notifications");
    }
    return {};
}

std::optional<PreferencesTab> preferencesTabFromRawValue(const QString &text)
{
    for (PreferencesTab tab : allPreferencesTabs()) {
        if (rawValue(tab) == text)
            return tab;
    }
    return std::nullopt;
}

QList<PreferencesTab> allPreferencesTabs()
{
    using enum PreferencesTab;
    return {general, sidebar, fileTemplate, notifications};
}

QString title(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return L10n::text(QStringLiteral("prefs.tab.general"));
    case PreferencesTab::sidebar:
        return L10n::text(QStringLiteral("prefs.tab.sidebar"));
    case PreferencesTab::fileTemplate:
        return L10n::text(QStringLiteral("prefs.tab.fileTemplate"));
    case PreferencesTab::notifications:
        return L10n::text(QStringLiteral("prefs.tab.notifications"));
    }
    return {};
}

QString symbolName(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return QStringLiteral("gearshape");
    case PreferencesTab::sidebar:
        return QStringLiteral("sidebar.left");
    case PreferencesTab::fileTemplate:
        return QStringLiteral("doc.badge.plus");
    case PreferencesTab::notifications:
        return QStringLiteral("bell");
    }
    return {};
}
