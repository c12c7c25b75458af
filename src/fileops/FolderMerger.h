#pragma once

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"
#include "fileops/NameConflicts.h"

#include <QList>
#include <QByteArray>
#include <functional>
#include <utility>

// Merges a source folder into an existing destination folder, for a copy or a move:
// - an entry whose name is free in the destination is copied (moved) there;
// - two folders of the same name are merged, recursively;
// - a file (or link) meeting a file (or link) of the same name replaces it; the replaced one
//   goes to the Trash, never away for good;
// - a folder meeting a non-folder, or the other way round, is a conflict like any other: the
//   asker decides (replace, keep both or cancel); nothing is removed without asking.
// The first error ends the merge; what was merged before stays. A special file (socket, FIFO,
// device) is no such error: it is left out (refused()) and the merge goes on. The cancel check
// runs before every entry. After a move, the source folder is removed when it is empty.
class FolderMerger
{
public:
    // Runs on the worker; may block it until the user answers. Never returns merge.
    using Asker = std::function<ConflictResolution(const ConflictInfo &)>;

    FolderMerger(DataCopier::CancelCheck isCancelled, Asker askOnKindClash);

    // Paths in bytes.
    FileError mergeCopy(const QByteArray &source, const QByteArray &destination);
    FileError mergeMove(const QByteArray &source, const QByteArray &destination);

    // The entries a merged copy created or replaced (their paths in the destination).
    const QList<QByteArray> &created() const { return m_created; }
    // The entries a merged move moved: (where it was, where it is now), in order.
    const QList<std::pair<QByteArray, QByteArray>> &moved() const { return m_moved; }
    // The source folders a merged move removed once it had emptied them (the merged folder
    // itself last), in the order removed: every folder after the folders inside it.
    const QList<QByteArray> &removedFolders() const { return m_removedFolders; }
    // The special files left out, in the order met.
    const std::vector<DataCopier::Refusal> &refused() const { return m_refused; }

private:
    enum class Mode { copy, move };
    FileError merge(const QByteArray &source, const QByteArray &destination, Mode mode);
    FileError mergeEntry(const QByteArray &entry, const QByteArray &target, Mode mode);
    FileError transfer(const QByteArray &entry, const QByteArray &target, Mode mode);
    FileError replace(const QByteArray &entry, const QByteArray &target, Mode mode);
    void note(const QByteArray &entry, const QByteArray &target, Mode mode);
    void keep(const std::vector<DataCopier::Refusal> &refused);
    // Removes a source folder of a move when it is empty, and remembers it.
    void removeIfEmpty(const QByteArray &folder);
    bool cancelled() const { return m_isCancelled && m_isCancelled(); }

    DataCopier::CancelCheck m_isCancelled;
    Asker m_ask;
    QList<QByteArray> m_created;
    QList<std::pair<QByteArray, QByteArray>> m_moved;
    QList<QByteArray> m_removedFolders;
    std::vector<DataCopier::Refusal> m_refused;
};
