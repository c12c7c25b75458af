#pragma once

#include "dropzone/PutBackItem.h"
#include "fileops/FileError.h"
#include "fileops/NameConflicts.h"
#include "progress/FileOperationInfo.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class DropZoneManager;
class FileOperationManager;

// One put back of staged items, as one tracked, cancellable operation.
//
// The items go one after another. For each, the file system is examined and the item moved on
// the file operations' queue (a move to another volume copies all its data); the conflict
// question, the drop zone's record, the tracker and the undo history are handled on the main
// thread in between. A failure becomes a failure row and the run goes on; an item and its entry
// stay in the drop zone until the item has moved. A cancel stops the run before the next item
// (inside a copy, the partial copy is removed): the items not yet moved keep their entries.
//
// Nothing is ever replaced silently: a name taken after the check fails the item, and the
// "replace" answer swaps the item in and puts the old one into the Trash. A destination that
// is the staged item itself or a folder holding it (an origin pointed into the drop zone or
// above it) fails the item without a question.
//
// At the end, on the main thread: directoryChanged, the sound when every item went back, the
// tracker's completion, one undo step for the items that moved, then the completion.
class PutBackRun : public std::enable_shared_from_this<PutBackRun>
{
public:
    using Completion = std::function<void(bool allSucceeded)>;

    // Main thread; items is not empty. The run keeps itself alive until it has finished, and is
    // dropped silently when the drop zone goes away first.
    static void start(DropZoneManager &dropZone, FileOperationManager &operations, const QList<PutBackItem> &items,
                      Completion completion);

    // What the file system says about one item before it moves (any thread).
    enum class Check { free, taken, folderMissing, intoItself };
    static Check check(const PutBackItem &item);

private:
    enum class Placement { asRecorded, numbered, replacing };

    PutBackRun(DropZoneManager &dropZone, FileOperationManager &operations, const QList<PutBackItem> &items,
               Completion completion);

    bool isCancelled() const;
    void next();
    void checked(Check result);
    void place(Placement placement);
    void placed(const FileError &error, const QUrl &target);
    void recordFailure(const FileError &error);
    void finish();
    // True when the drop zone or the file operations have gone; the first time, it completes the
    // tracked operation as stopped.
    bool endIfAbandoned();
    // Worker thread.
    static FileError move(const PutBackItem &item, Placement placement, const std::function<bool()> &isCancelled,
                          QUrl *target);

    QPointer<DropZoneManager> m_dropZone;
    QPointer<FileOperationManager> m_operations;
    const QList<PutBackItem> m_items;
    Completion m_completion;
    FileOperationInfoPtr m_record;
    qsizetype m_index = 0;
    std::optional<ConflictResolution> m_rememberedResolution;
    bool m_allSucceeded = true;
    bool m_cancelled = false;
    bool m_ended = false;
    qint64 m_succeededCount = 0;
    QList<QUrl> m_movedURLs;
    QList<PutBackMove> m_moves;
};
