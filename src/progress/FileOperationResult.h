#pragma once

#include "platform/PathList.h"
#include "progress/FileOperationOutcome.h"
#include "progress/OperationRelatedTarget.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <optional>

// One finished operation in the progress tracker's history; built only by the tracker when the
// operation completes. failureIDs shrinks as failure rows are retried or dismissed, while
// failedCount keeps the number from completion time.
struct FileOperationResult
{
    QUuid id;
    QString operationType;
    // Kept compact: the history keeps up to twenty results, each of up to thousands of items.
    PathList sourceURLs;
    std::optional<QUuid> originWindowID;
    QDateTime startTime;
    QDateTime endTime;
    qint64 succeededCount = 0;
    qint64 failedCount = 0;
    FileOperationOutcome outcome = FileOperationOutcome::unknown;
    QSet<QUuid> failureIDs;
    QList<OperationRelatedTarget> relatedTargets;

    // One line: operation, outcome text, items done, items failed.
    QString localizedSummary() const;

    bool operator==(const FileOperationResult &) const = default;
};

Q_DECLARE_METATYPE(FileOperationResult)
