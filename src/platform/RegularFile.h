#pragma once

#include <QByteArray>

// Opens files for their content (previews, thumbnails, picture sizes) only when they are regular
// files: a named pipe, socket or device is never read. The open itself cannot wait (O_NONBLOCK,
// so a pipe without a writer does not block it) and the type is checked on the open descriptor
// (fstat), so the entry cannot be swapped for a pipe between check and read.
class RegularFile
{
public:
    // What the check found: a regular file, a folder, something else, or nothing readable.
    enum class Type { regular, folder, other, unreadable };

    // A descriptor for reading (blocking reads, close-on-exec), or -1 with errno set: EISDIR for
    // a folder, EINVAL for any other entry that is not a regular file. Symbolic links are
    // followed. *type, when given, tells what was found.
    static int openForReading(const QByteArray &path, Type *type = nullptr);
};
