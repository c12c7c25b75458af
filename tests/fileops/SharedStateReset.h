#pragma once

#include "platform/Trash.h"
#include "platform/UndoStash.h"
#include "progress/FileOperationProgressTracker.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>
#include <QTimeZone>

// The home Trash, the undo stash and the shared progress tracker outlive a case when the whole
// program runs as one process: what one case trashed, stashed or reported would show in the
// Trash listings, stash folders and results of every later case. Fixtures call this when a case
// starts and again when it ends.
inline void forgetTrashStashAndProgress()
{
    // Gone as a whole: some cases check that an operation made no home Trash at all.
    QDir(Trash::homeTrashFolder()).removeRecursively();
    QDir(UndoStash::directory()).removeRecursively();
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    tracker.clearErrors();
    // Far enough ahead that every failure-free result, also one dated by a fake clock, has aged
    // out of the history.
    tracker.pruneHistory(QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc()));
}
