#pragma once

#include "progress/FailedFileInfo.h"
#include "progress/FileOperationInfo.h"
#include "progress/FileOperationResult.h"

#include <QDateTime>
#include <QString>

// The short text of a duration: whole seconds below a minute, else minutes and seconds.
// seconds is finite and not negative; it is truncated to whole seconds.
QString durationText(double seconds);

// What the row of a running operation shows, worked out from the operation, its fraction done
// and the time now.
struct OperationRowText
{
    enum class DetailState { progress, working, cancelling, cancelled };

    QString description;
    // The description is the operation's error message (shown in red).
    bool descriptionIsError = false;
    QString detail;
    DetailState detailState = DetailState::progress;
    bool indeterminate = false;
    double barValue = 0;
    bool showsCancel = true;

    // cancelling: the user pressed cancel and the operation has not reported itself cancelled.
    static OperationRowText make(const FileOperationInfo &info, double fraction, const QDateTime &now, bool cancelling);
    // "done / total (n items)  remaining" and its parts; exposed for the popover's own use.
    static QString remainingText(double fraction, double elapsedSeconds);
};

// The first line of a failed item's row: the operation and the item's name (never its folder).
QString failedRowDescription(const FailedFileInfo &failure);
// Source path, an arrow and the destination path, then the error: three lines.
QString failureDetailText(const FailedFileInfo &failure);
// The path of a file URL as text for people, byte-exact where it is UTF-8.
QString displayPath(const QUrl &url);
