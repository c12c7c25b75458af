#pragma once

#include <QString>

// Why a new name cannot be given. Every comparison is byte for byte, as the file system
// compares names.
enum class SmartRenameConflict {
    // Not a usable file name: empty, ".", "..", holding "/" or NUL, or over 255 bytes.
    invalidName,
    // Another item of the same folder would get the same new name.
    duplicateTarget,
    // Another selected item of the same folder has this name now.
    selectedItemName,
    // An entry of the folder outside the selection has this name.
    existingItem,
};

// The text shown for a conflict in the interface language.
QString smartRenameConflictText(SmartRenameConflict conflict);
