#pragma once

#include "platform/CancelToken.h"

#include <QByteArray>
#include <QList>
#include <functional>

// Adds up what file-system items hold: a regular file its size, a folder the sizes of the
// regular files in its whole tree and the number of entries in it. Symbolic links are never
// followed; what cannot be read counts nothing. The walk goes folder by folder relative to the
// open parent (any depth, any path length) and holds one descriptor per level. Reads the disk:
// meant for workers.
class TreeSize
{
public:
    // What the callers count differently.
    struct Rules
    {
        // A symbolic link adds its own size (the link, not what it points to).
        bool countLinks = false;
        // Leaves out hidden entries below the item (a leading dot, or named in the folder's
        // ".hidden" file) with everything below them...
        bool skipHidden = false;
        // ...except the hidden regular files this answers true for.
        std::function<bool(const QByteArray &name)> countsHiddenFile;
        // Whether a folder below the item is entered; one that is not counts as an entry only.
        std::function<bool(const QByteArray &name)> entersFolder;
        // Ends the walk early (the totals then say they are not complete).
        CancelToken cancel;
    };

    struct Totals
    {
        qint64 bytes = 0;
        qint64 entries = 0; // everything inside the folders, not the items themselves
        bool complete = true; // false when cancelled before the end
    };

    // The items at paths (bytes, exactly as the file system names them), each taken as it is
    // when it is a symbolic link.
    static Totals ofItems(const QList<QByteArray> &paths, const Rules &rules);
    static Totals ofItems(const QList<QByteArray> &paths);
    // What is below the folder at path; nothing when path is not a folder or is a link.
    static Totals below(const QByteArray &folder, const Rules &rules);
    static Totals below(const QByteArray &folder);
};
