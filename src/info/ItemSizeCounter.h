#pragma once

#include "platform/CancelToken.h"

#include <QByteArray>
#include <QList>

// Adds up what items hold: the bytes of every regular file among them and in them (a folder's
// whole tree, hidden entries included) and the number of entries inside the folders. Symbolic links count as entries of their
// own size and are never followed; what cannot be read counts nothing. Reads the disk: meant for
// workers; it stops early once cancel is set.
class ItemSizeCounter
{
public:
    struct Totals
    {
        qint64 bytes = 0;
        qint64 entries = 0; // everything inside the folders, not the items themselves
        bool complete = true; // false when cancelled before the end
    };

    // paths in bytes, exactly as the file system names them.
    static Totals count(const QList<QByteArray> &paths, const CancelToken &cancel);
};
