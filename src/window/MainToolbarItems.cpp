#include "window/MainToolbarItems.h"

#include "platform/L10n.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QSet>

namespace MainToolbarItems {

QStringList defaultItemIdentifiers()
{
    return {navigation, flexibleSpace, viewMode, space, threePaneMode, tag, smartRename, space, search, share, space,
            progress};
}

QStringList allowedItemIdentifiers()
{
    return {navigation, viewMode,  threePaneMode, hiddenFiles, tag,     smartRename,   progress,
            search,     share,     action,        newFolder,   newFile, flexibleSpace, space};
}

bool isSpace(const QString &identifier)
{
    return identifier == flexibleSpace || identifier == space;
}

QString paletteLabel(const QString &identifier)
{
    static const QHash<QString, QString> keys = {
        {navigation, QStringLiteral("toolbar.navigation")},
        {viewMode, QStringLiteral("toolbar.viewMode")},
        {threePaneMode, QStringLiteral("prefs.general.threePaneModeAscii")},
        {hiddenFiles, QStringLiteral("toolbar.hiddenFiles")},
        {action, QStringLiteral("toolbar.action")},
        {newFolder, QStringLiteral("menu.newFolder")},
        {newFile, QStringLiteral("menu.newFile")},
        {tag, QStringLiteral("menu.tag")},
        {smartRename, QStringLiteral("menu.smartRename")},
        {progress, QStringLiteral("progress.popover.header.title")},
        {search, QStringLiteral("toolbar.search.placeholder")},
        {share, QStringLiteral("menu.share")},
        {flexibleSpace, QStringLiteral("toolbar.flexibleSpace")},
        {space, QStringLiteral("toolbar.space")},
    };
    const QString key = keys.value(identifier);
    return key.isEmpty() ? identifier : L10n::text(key);
}

QStringList storedItemIdentifiers(const UserDefaults &defaults)
{
    const QVariant stored = defaults.object(defaultsKey);
    if (stored.typeId() != QMetaType::QVariantList)
        return defaultItemIdentifiers();
    const QStringList allowed = allowedItemIdentifiers();
    QStringList identifiers;
    QSet<QString> taken;
    for (const QVariant &value : stored.toList()) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString identifier = value.toString();
        if (!allowed.contains(identifier) || (!isSpace(identifier) && taken.contains(identifier)))
            continue;
        taken.insert(identifier);
        identifiers.append(identifier);
    }
    // A stored empty toolbar is a choice; a list of nothing we know is not.
    if (identifiers.isEmpty() && !stored.toList().isEmpty())
        return defaultItemIdentifiers();
    return identifiers;
}

void storeItemIdentifiers(UserDefaults &defaults, const QStringList &identifiers)
{
    QVariantList list;
    for (const QString &identifier : identifiers)
        list.append(identifier);
    defaults.setValue(defaultsKey, list);
}

} // namespace MainToolbarItems
