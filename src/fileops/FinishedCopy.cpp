#include "fileops/FinishedCopy.h"

#include "fileops/FolderEntryNames.h"
#include "fileops/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Verdict = FinishedCopy::Verdict;

// The mode a copy makes its folders with, until it gives them their source's at their end.
constexpr mode_t copyingFolderMode = 0700;

UniqueFd openCopiedSource(const QByteArray &sourcePath)
{
    return UniqueFd(::open(sourcePath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

UniqueFd openSubfolder(int parentFd, const QByteArray &name)
{
    return UniqueFd(::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool isLeftOutByCopies(mode_t mode)
{
    return !S_ISREG(mode) && !S_ISDIR(mode) && !S_ISLNK(mode);
}

struct CompletenessWalk
{
    const FinishedCopy::StopCheck &stopped;
    qint64 entries = 0;

    bool isStopped() const { return stopped && stopped(); }

    // Whether every entry of the source folder is in the copy's folder, recursively.
    Verdict compare(int copyFd, int sourceFd)
    {
        int error = 0;
        const std::vector<QByteArray> names = FolderEntryNames::read(sourceFd, ".", &error);
        if (error != 0)
            return Verdict::incomplete; // what cannot be read cannot be shown to be there
        for (const QByteArray &name : names) {
            if (isStopped())
                return Verdict::undecided;
            const Verdict verdict = compareEntry(copyFd, sourceFd, name);
            if (verdict != Verdict::complete)
                return verdict;
        }
        return Verdict::complete;
    }

    Verdict compareEntry(int copyFd, int sourceFd, const QByteArray &name)
    {
        struct stat source, copied;
        if (::fstatat(sourceFd, name.constData(), &source, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Verdict::complete : Verdict::incomplete; // gone since it was listed
        if (isLeftOutByCopies(source.st_mode))
            return Verdict::complete;
        if (::fstatat(copyFd, name.constData(), &copied, AT_SYMLINK_NOFOLLOW) != 0
            || (copied.st_mode & S_IFMT) != (source.st_mode & S_IFMT)
            || (S_ISREG(source.st_mode) && copied.st_size != source.st_size))
            return Verdict::incomplete;
        ++entries;
        if (!S_ISDIR(source.st_mode))
            return Verdict::complete;
        const UniqueFd copiedFolder = openSubfolder(copyFd, name);
        const UniqueFd sourceFolder = openSubfolder(sourceFd, name);
        if (!copiedFolder.isValid() || !sourceFolder.isValid())
            return Verdict::incomplete;
        return compare(copiedFolder.get(), sourceFolder.get());
    }
};

} // namespace

FinishedCopy::Verdict FinishedCopy::check(int folderFd, const QByteArray &sourcePath, const StopCheck &stopped,
                                          qint64 *entries)
{
    const UniqueFd source = openCopiedSource(sourcePath);
    struct stat folder, sourceInfo;
    if (!source.isValid() || ::fstat(folderFd, &folder) != 0 || ::fstat(source.get(), &sourceInfo) != 0)
        return Verdict::undecided;
    if (folder.st_dev == sourceInfo.st_dev && folder.st_ino == sourceInfo.st_ino)
        return Verdict::undecided; // the record names the folder as its own source: nothing to compare
    CompletenessWalk walk{stopped};
    const Verdict verdict = walk.compare(folderFd, source.get());
    if (entries)
        *entries = walk.entries;
    return verdict;
}

bool FinishedCopy::openUp(int folderFd, const QByteArray &sourcePath)
{
    const UniqueFd source = openCopiedSource(sourcePath);
    struct stat folder, sourceInfo;
    if (!source.isValid() || ::fstat(folderFd, &folder) != 0 || ::fstat(source.get(), &sourceInfo) != 0)
        return false;
    const mode_t wanted = sourceInfo.st_mode & 07777;
    if ((folder.st_mode & 07777) != copyingFolderMode || wanted == copyingFolderMode)
        return true;
    return ::fchmod(folderFd, wanted) == 0;
}
