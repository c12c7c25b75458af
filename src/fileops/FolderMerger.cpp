#include "fileops/FolderMerger.h"

#include "fileops/FolderEntryNames.h"
#include "fileops/ItemMover.h"
#include "fileops/ItemRemover.h"
#include "fileops/ItemReplacer.h"
#include "platform/FilePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { missing, folder, other };

Kind kindOf(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return Kind::missing;
    return S_ISDIR(info.st_mode) ? Kind::folder : Kind::other;
}

} // namespace

FolderMerger::FolderMerger(DataCopier::CancelCheck isCancelled, Asker askOnKindClash)
    : m_isCancelled(std::move(isCancelled)), m_ask(std::move(askOnKindClash))
{
}

FileError FolderMerger::mergeCopy(const QByteArray &source, const QByteArray &destination)
{
    return merge(source, destination, Mode::copy);
}

FileError FolderMerger::mergeMove(const QByteArray &source, const QByteArray &destination)
{
    const FileError error = merge(source, destination, Mode::move);
    if (!error)
        removeIfEmpty(source);
    return error;
}

FileError FolderMerger::merge(const QByteArray &source, const QByteArray &destination, Mode mode)
{
    if (kindOf(source) != Kind::folder)
        return FileError::system(ENOTDIR, source);
    int error = 0;
    const std::vector<QByteArray> names = FolderEntryNames::read(AT_FDCWD, source.constData(), &error);
    if (error != 0)
        return FileError::system(error, source);
    for (const QByteArray &name : names) {
        if (cancelled())
            return FileError::cancelled();
        const QByteArray entry = source + '/' + name, target = destination + '/' + name;
        const FileError entryError = mergeEntry(entry, target, mode);
        if (entryError.kind() == FileError::Kind::specialFile && entryError.path() == FilePath::displayText(entry)) {
            m_refused.push_back({entry, target, entryError});
            continue;
        }
        if (entryError)
            return entryError;
    }
    return {};
}

FileError FolderMerger::mergeEntry(const QByteArray &entry, const QByteArray &target, Mode mode)
{
    const Kind entryKind = kindOf(entry);
    const Kind targetKind = kindOf(target);
    if (entryKind == Kind::missing)
        return FileError::noSuchFile(entry);
    if (targetKind == Kind::missing)
        return transfer(entry, target, mode);
    if (entryKind == Kind::folder && targetKind == Kind::folder) {
        const FileError error = merge(entry, target, mode);
        if (!error && mode == Mode::move)
            removeIfEmpty(entry);
        return error;
    }
    if (entryKind == Kind::other && targetKind == Kind::other)
        return replace(entry, target, mode);

    // A folder and a non-folder meet: ask, as for any other conflict.
    const ConflictResolution answer = m_ask ? m_ask({FilePath::toUrl(entry), FilePath::toUrl(target), false})
                                            : ConflictResolution::cancel;
    switch (answer) {
    case ConflictResolution::replace:
        return replace(entry, target, mode);
    case ConflictResolution::keepBoth:
        return transfer(entry, FilePath::fromUrl(NameConflicts::uniqueDestinationURL(FilePath::toUrl(target))), mode);
    case ConflictResolution::cancel:
    case ConflictResolution::merge:
        break;
    }
    return FileError::cancelled();
}

FileError FolderMerger::transfer(const QByteArray &entry, const QByteArray &target, Mode mode)
{
    if (mode == Mode::copy) {
        DataCopier copier({m_isCancelled, false});
        if (FileError error = copier.copy(entry, target)) {
            if (copier.createdDestination())
                ItemRemover::removeTree(target);
            return error;
        }
        keep(copier.refused());
    } else {
        ItemMover mover(m_isCancelled);
        const FileError error = mover.move(entry, target);
        keep(mover.refused());
        if (error) {
            if (mover.destinationComplete())
                note(entry, target, mode);
            return error;
        }
    }
    note(entry, target, mode);
    return {};
}

FileError FolderMerger::replace(const QByteArray &entry, const QByteArray &target, Mode mode)
{
    ItemReplacer replacer(m_isCancelled);
    const FileError error = mode == Mode::copy ? replacer.replaceWithCopy(entry, target)
                                               : replacer.replaceWithMove(entry, target);
    keep(replacer.refused());
    if (error)
        return error;
    note(entry, target, mode);
    return {};
}

void FolderMerger::removeIfEmpty(const QByteArray &folder)
{
    if (::rmdir(folder.constData()) == 0) // only when empty; a folder that keeps something stays
        m_removedFolders.append(folder);
}

void FolderMerger::keep(const std::vector<DataCopier::Refusal> &refused)
{
    m_refused.insert(m_refused.end(), refused.begin(), refused.end());
}

void FolderMerger::note(const QByteArray &entry, const QByteArray &target, Mode mode)
{
    if (mode == Mode::copy)
        m_created.append(target);
    else
        m_moved.append({entry, target});
}
