#pragma once

#include <QUuid>
#include <QtGlobal>

// The progress tracker's bookkeeping of one path that an operation is writing.
struct DestinationMeta
{
    QUuid operationId;
    // Bytes the destination will hold when complete.
    qint64 expectedSize = 0;
    // A folder measures the sum of the regular files below it.
    bool isDirectory = false;

    bool operator==(const DestinationMeta &) const = default;
};
