#pragma once

#include "fileops/FilePromiseReceiver.h"

#include <QList>
#include <memory>

class QMimeData;

// Reads the file promises of a drag. No application on Linux puts file promises on a drag, so
// the standard reader finds none; tests give their own.
class FilePromiseReader
{
public:
    virtual ~FilePromiseReader() = default;

    virtual QList<std::shared_ptr<FilePromiseReceiver>> receivers(const QMimeData &pasteboard) const = 0;

    // The platform's reader: always an empty list.
    static const FilePromiseReader &none();
};
