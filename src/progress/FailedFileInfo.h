#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

// One item that an operation could not process; a fixed value.
struct FailedFileInfo
{
    QUuid id;
    QUuid operationID;
    QUrl sourceURL;
    QUrl destinationURL;
    QString operationType;
    QString errorMessage;
    // Only copies, moves and retries of failed items can be run again.
    bool canRetry = false;
    QDateTime timestamp;

    bool operator==(const FailedFileInfo &) const = default;
};
