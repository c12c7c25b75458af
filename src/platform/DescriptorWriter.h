#pragma once

#include <QByteArray>
#include <QtGlobal>

// Writes all of a buffer to a file descriptor: a short write goes on with the rest and an
// interrupted one is tried again, so callers see only success or the failure.
class DescriptorWriter
{
public:
    // False on the first failure, with errno telling why (EIO when nothing could be written).
    static bool writeAll(int fd, const char *data, qint64 length);
    static bool writeAll(int fd, const QByteArray &bytes) { return writeAll(fd, bytes.constData(), bytes.size()); }
};
