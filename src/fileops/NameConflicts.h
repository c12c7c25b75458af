#pragma once

#include "fileops/FileError.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <functional>

// One name collision of a copy or move: sourceURL would go to destinationURL (the destination
// folder plus the source's name), where something already exists.
struct ConflictInfo
{
    QUrl sourceURL;
    QUrl destinationURL;
    bool isDirectory = false; // the source is a folder (a link is not a folder here)

    bool operator==(const ConflictInfo &other) const = default;
};

// The answer for one conflict; the raw values are stored nowhere but kept in this order.
enum class ConflictResolution { cancel = 0, replace = 1, keepBoth = 2, merge = 3 };

// Free names and the conflict scan before a copy or move.
class NameConflicts
{
public:
    // The wanted URL when nothing occupies its path (a dangling link occupies it too), else the
    // first free "base N.ext" (or "base N") in the same folder for N = 1, 2, 3, ...
    static QUrl uniqueDestinationURL(const QUrl &url);
    // The free name for the counter n (n >= 1), without looking at the disk.
    static QByteArray numberedName(const QByteArray &name, int n);
    static QString numberedName(const QString &name, int n);

    // One ConflictInfo per source whose name already exists in destinationFolder, in source
    // order. A source that lies in destinationFolder collides with itself.
    static QList<ConflictInfo> findConflicts(const QList<QUrl> &urls, const QUrl &destinationFolder);

    // Whether anything (also a dangling link) exists at path (bytes).
    static bool occupied(const QByteArray &path);

    // Creates something at the first free name next to wanted, choosing again when another
    // process takes the chosen name first, so that nothing that appeared meanwhile is replaced.
    // create makes the item at a path and returns 0 or an errno (EEXIST: the name was taken).
    // *made: the URL tried last (the item's when it succeeded). A folder that no longer exists
    // fails with noSuchFile naming the folder.
    static FileError createAtFreeName(const QUrl &wanted, const std::function<int(const QByteArray &path)> &create,
                                      QUrl *made);
    static constexpr int kFreeNameAttempts = 100;
};
