#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The drag behind a drop, beyond its data: the older promise request, by which the dragging
// application names the files it will write into a folder of the receiving side's choice (and
// writes them, often only afterwards). No application on Linux answers it, so the standard
// dragging info answers nothing; tests give their own.
class DraggingInfo
{
public:
    virtual ~DraggingInfo() = default;

    // The names of the promised files dropped at folder; none when the drag does not answer.
    virtual std::optional<QStringList> namesOfPromisedFilesDroppedAtDestination(const QString &folder) = 0;

    // The dragging info of a Qt drop: it never answers the request.
    static DraggingInfo &none();
};
