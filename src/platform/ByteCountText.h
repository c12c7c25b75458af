#pragma once

#include <QString>

// The size of a file as people read it in file browsers: decimal units (1 KB = 1000 bytes),
// whole kilobytes, one decimal for megabytes and two above, trailing zeros dropped, numbers in
// the user's locale. Safe on any thread.
class ByteCountText
{
public:
    static QString file(qint64 bytes);
};
