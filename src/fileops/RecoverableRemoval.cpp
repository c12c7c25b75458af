#include "fileops/RecoverableRemoval.h"

#include "fileops/ItemMover.h"
#include "platform/Log.h"
#include "platform/Trash.h"
#include "platform/UndoStash.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

QString RecoverableRemoval::undoStashFolder()
{
    return UndoStash::directory();
}

FileError RecoverableRemoval::putAway(const QString &path, QString *newPath, const QString &originalPath)
{
    const Trash::Outcome trashed = Trash::moveToTrash(path, originalPath);
    if (trashed.trashedPath) {
        if (newPath)
            *newPath = *trashed.trashedPath;
        return {};
    }
    Log::write(QStringLiteral("FileOperationManager"), QStringLiteral("no usable Trash, using the undo stash"),
               {{QStringLiteral("errno"), trashed.errorNumber}});
    const QString folder = undoStashFolder() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkpath(folder))
        return FileError::system(EACCES, folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString target = folder + QLatin1Char('/') + QFileInfo(originalPath.isEmpty() ? path : originalPath).fileName();
    ItemMover mover;
    if (FileError error = mover.move(path, target)) {
        QDir().rmdir(folder);
        return error;
    }
    if (newPath)
        *newPath = target;
    return {};
}
