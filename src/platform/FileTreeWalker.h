#pragma once

#include "platform/CancelToken.h"

#include <QByteArray>
#include <functional>

// Walks a folder tree depth first, each folder's entries in the order the file system lists
// them, a folder's own entry before its contents. The root is followed when it is a symbolic
// link; links below it are reported but never followed, hidden entries (a leading dot, or named in the folder's ".hidden" file) are left out
// together with everything below them, and folders that cannot be read are passed over.
// Runs on the calling thread; meant for workers.
class FileTreeWalker
{
public:
    enum class Type { Directory, File, SymbolicLink, Other };

    struct Entry
    {
        QByteArray path; // absolute path in the file system's encoding
        QByteArray name; // last path component
        Type type;
    };

    // Return false to end the walk.
    using Visitor = std::function<bool(const Entry &)>;

    // Visits every entry below root (not root itself). Returns false when root could not be
    // opened as a folder. The walk also ends as soon as cancel is set.
    static bool walk(const QByteArray &root, const CancelToken &cancel, const Visitor &visitor);
};
