#include "fileops/ItemMover.h"

#include "fileops/Containment.h"
#include "fileops/ItemRemover.h"
#include "fileops/UniqueFd.h"
#include "platform/FilePath.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor on the destination's file system, for syncfs. The folder needs read permission,
// which a drop box (mode 0733) withholds; the copy itself is ours, so it usually opens when the
// folder does not. Only a plain file or folder is opened (never a device or through a link).
UniqueFd descriptorOnVolumeOf(const QByteArray &destination)
{
    UniqueFd folder(::open(FilePath::parent(FilePath::absolute(destination)).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isValid())
        return folder;
    struct stat info;
    if (::lstat(destination.constData(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        return UniqueFd(-1);
    return UniqueFd(::open(destination.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

} // namespace

ItemMover::ItemMover(DataCopier::CancelCheck isCancelled, DataCopier::DataArrived dataArrived)
    : m_isCancelled(std::move(isCancelled)), m_dataArrived(std::move(dataArrived))
{
}

FileError ItemMover::move(const QByteArray &source, const QByteArray &destination)
{
    m_destinationComplete = false;
    m_copiedAcrossVolumes = false;
    m_refused.clear();
    if (m_isCancelled && m_isCancelled())
        return FileError::cancelled();
    struct stat info;
    if (::lstat(source.constData(), &info) != 0)
        return errno == ENOENT ? FileError::noSuchFile(source) : FileError::system(errno, source);
    if (Containment::wouldContainItself(source, FilePath::parent(FilePath::absolute(destination))))
        return FileError::intoItself(source);

    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) == 0)
        return {};
    // EXDEV: another volume. EINVAL here (a move into itself was excluded above) means the file
    // system cannot rename without replacing; copying is the safe way for both.
    if (errno == EXDEV || errno == EINVAL)
        return moveByCopy(source, destination);
    return FileError::system(errno, errno == EEXIST ? destination : source);
}

int ItemMover::flushVolumeOf(const QByteArray &destination)
{
    if (const UniqueFd fd = descriptorOnVolumeOf(destination); fd.isValid())
        return ::syncfs(fd.get()) == 0 ? 0 : errno;
    // Nothing there can be opened (a link copied into a folder we may not read): flushing every
    // volume needs no descriptor, and a copy that is complete is never thrown away for want of one.
    ::sync();
    return 0;
}

FileError ItemMover::moveByCopy(const QByteArray &source, const QByteArray &destination)
{
    m_copiedAcrossVolumes = true;
    DataCopier::Options options{m_isCancelled, true};
    options.dataArrived = m_dataArrived;
    // Until the source starts to go, the copy is the next start's to remove should the move be
    // cut off: the source is still whole then.
    options.holdDestinationRecord = true;
    DataCopier copier(options);
    if (FileError error = copier.copy(source, destination)) {
        if (copier.createdDestination())
            ItemRemover::removeTree(destination); // only our own partial copy; errors ignored
        return error;
    }
    // The source goes only after the copy is on the disk.
    if (const int error = flushVolumeOf(destination)) {
        ItemRemover::removeTree(destination); // the source is untouched and complete
        return FileError::system(error, destination);
    }
    if (m_isCancelled && m_isCancelled()) {
        ItemRemover::removeTree(destination);
        return FileError::cancelled();
    }
    if (!copier.releaseDestination()) {
        const int error = errno;
        ItemRemover::removeTree(destination); // recorded still: the source must stay whole
        return FileError::system(error, destination);
    }
    m_refused = copier.refused(); // the destination stays from here on
    if (FileError error = ItemRemover::removeCopiedSource(source, copier.copiedEntries())) {
        m_destinationComplete = true;
        return error;
    }
    return {};
}
