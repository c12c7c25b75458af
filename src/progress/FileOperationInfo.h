#pragma once

#include "platform/Progress.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <optional>

// One running operation, shared by reference (FileOperationInfoPtr) between the code that runs
// it, the progress tracker and the views. The caller sets every field when it creates the
// record; all but errorMessage are fixed from then on. errorMessage changes only on the main
// thread, through the tracker. progress is the one part that workers touch.
struct FileOperationInfo
{
    const QUuid id;
    // Already localised by the caller, e.g. the text of "fileOp.type.copy".
    const QString operationType;
    const bool isArchiveOperation = false;
    const std::shared_ptr<Progress> progress;
    // Their number is what success is judged against.
    const QList<QUrl> sourceURLs;
    const QStringList sourceFileNames;
    const QString destinationName;
    const QDateTime startTime;
    const std::optional<QUuid> originWindowID;
    std::optional<QString> errorMessage;
};

using FileOperationInfoPtr = std::shared_ptr<FileOperationInfo>;

Q_DECLARE_METATYPE(FileOperationInfoPtr)
