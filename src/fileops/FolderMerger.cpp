#include "fileops/FolderMerger.h"

#include "fileops/ItemMover.h"
#include "fileops/ItemRemover.h"
#include "fileops/ItemReplacer.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { missing, folder, other };

Kind kindOf(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Kind::missing;
    return S_ISDIR(info.st_mode) ? Kind::folder : Kind::other;
}

} // namespace

FolderMerger::FolderMerger(DataCopier::CancelCheck isCancelled, Asker askOnKindClash)
    : m_isCancelled(std::move(isCancelled)), m_ask(std::move(askOnKindClash))
{
}

FileError FolderMerger::mergeCopy(const QString &source, const QString &destination)
{
    return merge(source, destination, Mode::copy);
}

FileError FolderMerger::mergeMove(const QString &source, const QString &destination)
{
    const FileError error = merge(source, destination, Mode::move);
    if (!error)
        ::rmdir(QFile::encodeName(source).constData()); // only when empty; errors ignored
    return error;
}

FileError FolderMerger::merge(const QString &source, const QString &destination, Mode mode)
{
    QDir folder(source);
    if (kindOf(source) != Kind::folder)
        return FileError::system(ENOTDIR, source);
    if (!folder.isReadable())
        return FileError::system(EACCES, source);
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        if (cancelled())
            return FileError::cancelled();
        const QString entry = source + QLatin1Char('/') + name, target = destination + QLatin1Char('/') + name;
        const FileError error = mergeEntry(entry, target, mode);
        if (error.kind() == FileError::Kind::specialFile && error.path() == entry) {
            m_refused.push_back({entry, target, error});
            continue;
        }
        if (error)
            return error;
    }
    return {};
}

FileError FolderMerger::mergeEntry(const QString &entry, const QString &target, Mode mode)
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
            ::rmdir(QFile::encodeName(entry).constData());
        return error;
    }
    if (entryKind == Kind::other && targetKind == Kind::other)
        return replace(entry, target, mode);

    // A folder and a non-folder meet: ask, as for any other conflict.
    const ConflictResolution answer = m_ask ? m_ask({QUrl::fromLocalFile(entry), QUrl::fromLocalFile(target), false})
                                            : ConflictResolution::cancel;
    switch (answer) {
    case ConflictResolution::replace:
        return replace(entry, target, mode);
    case ConflictResolution::keepBoth:
        return transfer(entry, NameConflicts::uniqueDestinationURL(QUrl::fromLocalFile(target)).toLocalFile(), mode);
    case ConflictResolution::cancel:
    case ConflictResolution::merge:
        break;
    }
    return FileError::cancelled();
}

FileError FolderMerger::transfer(const QString &entry, const QString &target, Mode mode)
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

FileError FolderMerger::replace(const QString &entry, const QString &target, Mode mode)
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

void FolderMerger::keep(const std::vector<DataCopier::Refusal> &refused)
{
    m_refused.insert(m_refused.end(), refused.begin(), refused.end());
}

void FolderMerger::note(const QString &entry, const QString &target, Mode mode)
{
    if (mode == Mode::copy)
        m_created.append(target);
    else
        m_moved.append({entry, target});
}
