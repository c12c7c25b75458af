#include "fileops/RecoverableRemoval.h"

#include "fileops/ItemMover.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Trash.h"
#include "platform/UndoStash.h"

#include <unistd.h>

QString RecoverableRemoval::undoStashFolder()
{
    return UndoStash::directory();
}

FileError RecoverableRemoval::putAway(const QByteArray &path, QByteArray *newPath, const QByteArray &originalPath,
                                      Place *place, const Locality &locality, const std::function<bool()> &isCancelled,
                                      Trash::Identity *identity, const DataCopier::DataArrived &dataArrived)
{
    const std::optional<bool> local = locality ? locality(path) : MountTable::isLocal(path);
    if (local.value_or(true)) {
        const Trash::Outcome trashed = Trash::moveToTrash(path, originalPath);
        if (trashed.trashedPath) {
            if (newPath)
                *newPath = *trashed.trashedPath;
            if (place)
                *place = Place::trash;
            if (identity)
                *identity = trashed.identity;
            return {};
        }
        if (!trashed.noTrashOnVolume)
            return FileError::system(trashed.errorNumber, path);
    }
    Log::write(QStringLiteral("FileOperationManager"),
               local.value_or(true) ? QStringLiteral("no usable Trash, using the undo stash")
                                    : QStringLiteral("network volume, using the undo stash"));
    QByteArray stored;
    const QByteArray name = FilePath::lastComponent(originalPath.isEmpty() ? path : originalPath);
    if (FileError error = moveToUndoStash(path, std::nullopt, &stored, name, isCancelled, dataArrived))
        return error;
    if (newPath)
        *newPath = stored;
    if (place)
        *place = Place::undoStash;
    return {};
}

FileError RecoverableRemoval::moveToUndoStash(const QByteArray &path, const std::optional<QByteArray> &stashPath,
                                              QByteArray *stored, const QByteArray &name,
                                              const std::function<bool()> &isCancelled,
                                              const DataCopier::DataArrived &dataArrived)
{
    QByteArray target;
    int error = 0;
    if (stashPath) {
        target = *stashPath;
        error = UndoStash::makeParentFolder(target);
    } else {
        target = UndoStash::makeItemPath(name.isEmpty() ? FilePath::lastComponent(path) : name, &error);
    }
    if (error != 0)
        return target.isEmpty() ? FileError::system(error, UndoStash::directory()) : FileError::system(error, target);
    ItemMover mover(isCancelled, dataArrived);
    if (FileError moveError = mover.move(path, target)) {
        if (!stashPath)
            ::rmdir(FilePath::parent(target).constData()); // the item's own folder, empty again
        return moveError;
    }
    *stored = target;
    return {};
}
