#pragma once

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"

#include <QByteArray>

// Replaces an existing item without ever losing it: the new item is written under a temporary
// name in the destination folder (TemporaryName, of a fixed length that fits beside any name),
// swapped in (renameat2 RENAME_EXCHANGE), and only then is the old item put away into the Trash
// (or the undo stash). A transfer that fails leaves the old item where it was. Errors and
// refusals name the destination, never the temporary name.
class ItemReplacer
{
public:
    explicit ItemReplacer(DataCopier::CancelCheck isCancelled = {});

    // Copies source over destination (paths in bytes).
    FileError replaceWithCopy(const QByteArray &source, const QByteArray &destination);
    // Moves source over destination.
    FileError replaceWithMove(const QByteArray &source, const QByteArray &destination);

    // Where the replaced item went (Trash or undo stash), after success.
    QByteArray putAwayPath() const { return m_putAwayPath; }
    // The special files inside a replacing folder that were left out (at their source).
    const std::vector<DataCopier::Refusal> &refused() const { return m_refused; }

private:
    static QByteArray temporaryPathFor(const QByteArray &destination);
    void keepRefusals(const std::vector<DataCopier::Refusal> &refused, const QByteArray &temporary,
                      const QByteArray &destination);
    FileError swapIn(const QByteArray &temporary, const QByteArray &destination);

    DataCopier::CancelCheck m_isCancelled;
    QByteArray m_putAwayPath;
    std::vector<DataCopier::Refusal> m_refused;
};
