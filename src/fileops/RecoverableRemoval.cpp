#include "fileops/RecoverableRemoval.h"

#include "fileops/ItemMover.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Trash.h"
#include "platform/UndoStash.h"

#include <QDir>
#include <QFileInfo>

QString RecoverableRemoval::undoStashFolder()
{
    return UndoStash::directory();
}

FileError RecoverableRemoval::putAway(const QString &path, QString *newPath, const QString &originalPath, Place *place,
                                      const Locality &locality, const std::function<bool()> &isCancelled)
{
    const std::optional<bool> local = locality ? locality(path) : MountTable::isLocal(path);
    if (local.value_or(true)) {
        const Trash::Outcome trashed = Trash::moveToTrash(path, originalPath);
        if (trashed.trashedPath) {
            if (newPath)
                *newPath = *trashed.trashedPath;
            if (place)
                *place = Place::trash;
            return {};
        }
        if (!trashed.noTrashOnVolume)
            return FileError::system(trashed.errorNumber, path);
    }
    Log::write(QStringLiteral("FileOperationManager"),
               local.value_or(true) ? QStringLiteral("no usable Trash, using the undo stash")
                                    : QStringLiteral("network volume, using the undo stash"));
    QString stored;
    const QString name = QFileInfo(originalPath.isEmpty() ? path : originalPath).fileName();
    if (FileError error = moveToUndoStash(path, std::nullopt, &stored, name, isCancelled))
        return error;
    if (newPath)
        *newPath = stored;
    if (place)
        *place = Place::undoStash;
    return {};
}

FileError RecoverableRemoval::moveToUndoStash(const QString &path, const std::optional<QString> &stashPath,
                                              QString *stored, const QString &name,
                                              const std::function<bool()> &isCancelled)
{
    QString target;
    int error = 0;
    if (stashPath) {
        target = *stashPath;
        error = UndoStash::makeParentFolder(target);
    } else {
        target = UndoStash::makeItemPath(name.isEmpty() ? QFileInfo(path).fileName() : name, &error);
    }
    if (error != 0)
        return FileError::system(error, target.isEmpty() ? UndoStash::directory() : target);
    ItemMover mover(isCancelled);
    if (FileError moveError = mover.move(path, target)) {
        if (!stashPath)
            QDir().rmdir(QFileInfo(target).path()); // the item's own folder, empty again
        return moveError;
    }
    *stored = target;
    return {};
}
