#include "rename/SmartRenameConflict.h"

#include "platform/L10n.h"

QString smartRenameConflictText(SmartRenameConflict conflict)
{
    switch (conflict) {
    case SmartRenameConflict::invalidName:
        return L10n::text(QStringLiteral("smartRename.conflict.invalidName"));
    case SmartRenameConflict::duplicateTarget:
        return L10n::text(QStringLiteral("smartRename.conflict.duplicateTarget"));
    case SmartRenameConflict::selectedItemName:
        return L10n::text(QStringLiteral("smartRename.conflict.selectedItemName"));
    case SmartRenameConflict::existingItem:
        return L10n::text(QStringLiteral("smartRename.conflict.existingItem"));
    }
    return {};
}
