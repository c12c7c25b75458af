#include "fileops/ItemRemover.h"

#include "fileops/FolderEntryNames.h"
#include "fileops/UniqueFd.h"
#include "platform/FilePath.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

struct ItemRemover::Walk
{
    const DataCopier::CopiedEntries *copied = nullptr; // null: remove everything
    FileError firstKept;                              // an entry left because it changed
    bool keptRefused = false;                         // a special file the copy left out stays

    bool mayRemove(const struct stat &info, const QString &path)
    {
        if (!copied)
            return true;
        const auto found = copied->find(DataCopier::FileId{info.st_dev, info.st_ino});
        if (found != copied->end() && found->second.refused) {
            keptRefused = true;
            return false;
        }
        bool unchanged = found != copied->end();
        // A folder's own time changes as its entries go; emptiness decides for folders.
        if (unchanged && !S_ISDIR(info.st_mode))
            unchanged = found->second.size == info.st_size
                && found->second.modified.tv_sec == info.st_mtim.tv_sec
                && found->second.modified.tv_nsec == info.st_mtim.tv_nsec;
        if (!unchanged && !firstKept)
            firstKept = FileError::changed(path);
        return unchanged;
    }
};

FileError ItemRemover::removeTree(const QByteArray &path)
{
    Walk walk;
    const QByteArray absolute = FilePath::absolute(path);
    UniqueFd parent(::open(FilePath::parent(absolute).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return FileError::system(errno, path);
    return removeEntry(walk, parent.get(), FilePath::lastComponent(absolute).constData(), FilePath::displayText(path));
}

FileError ItemRemover::removeTreeAt(int dirFd, const char *name, const QString &displayPath)
{
    Walk walk;
    return removeEntry(walk, dirFd, name, displayPath.isEmpty() ? QFile::decodeName(name) : displayPath);
}

FileError ItemRemover::removeCopiedSource(const QByteArray &path, const DataCopier::CopiedEntries &copied)
{
    Walk walk;
    walk.copied = &copied;
    const QByteArray absolute = FilePath::absolute(path);
    UniqueFd parent(::open(FilePath::parent(absolute).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return FileError::system(errno, path);
    if (FileError error = removeEntry(walk, parent.get(), FilePath::lastComponent(absolute).constData(),
                                      FilePath::displayText(path)))
        return walk.firstKept ? walk.firstKept : error;
    return walk.firstKept;
}

FileError ItemRemover::removeEntry(Walk &walk, int dirFd, const char *name, const QString &path)
{
    struct stat info;
    if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return FileError::system(errno, path);
    if (!walk.mayRemove(info, path))
        return {};
    if (!S_ISDIR(info.st_mode)) {
        if (::unlinkat(dirFd, name, 0) != 0)
            return FileError::system(errno, path);
        return {};
    }
    UniqueFd folder(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isValid())
        return FileError::system(errno, path);
    struct stat opened;
    if (::fstat(folder.get(), &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino)
        return FileError::changed(path);
    int listError = 0;
    const std::vector<QByteArray> names = FolderEntryNames::read(folder.get(), ".", &listError);
    if (listError)
        return FileError::system(listError, path);
    FileError firstError;
    for (const QByteArray &child : names) {
        FileError error = removeEntry(walk, folder.get(), child.constData(),
                                      path + QLatin1Char('/') + QFile::decodeName(child));
        if (error && !firstError)
            firstError = error;
    }
    folder.reset();
    if (firstError)
        return firstError;
    if (::unlinkat(dirFd, name, AT_REMOVEDIR) != 0) {
        // A folder that still holds entries we kept on purpose is not an extra failure.
        if ((errno == ENOTEMPTY || errno == EEXIST) && (walk.firstKept || walk.keptRefused))
            return {};
        return FileError::system(errno, path);
    }
    return {};
}
