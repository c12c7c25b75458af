#pragma once

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"

#include <QString>

// Replaces an existing item without ever losing it: the new item is written under a temporary
// name in the destination folder, swapped in (renameat2 RENAME_EXCHANGE), and only then is the
// old item put away into the Trash (or the undo stash). A transfer that fails leaves the old
// item where it was.
class ItemReplacer
{
public:
    explicit ItemReplacer(DataCopier::CancelCheck isCancelled = {});

    // Copies source over destination.
    FileError replaceWithCopy(const QString &source, const QString &destination);
    // Moves source over destination.
    FileError replaceWithMove(const QString &source, const QString &destination);

    // Where the replaced item went (Trash or undo stash), after success.
    QString putAwayPath() const { return m_putAwayPath; }

private:
    QString temporaryPathFor(const QString &destination) const;
    FileError swapIn(const QString &temporary, const QString &destination);

    DataCopier::CancelCheck m_isCancelled;
    QString m_putAwayPath;
};
