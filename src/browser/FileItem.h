#pragma once

#include "browser/FileItemDecorations.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class DestinationSnapshot;
class FileItem;
using FileItemPtr = std::shared_ptr<FileItem>;
using FileItemList = QList<FileItemPtr>;

// One file-system entry as the panes see it: a snapshot of its attributes read once when the
// item is built (one statx with lstat semantics), plus the outline's cache of children. A
// changed entry is represented by a new item from the next listing. Items are shared: lists,
// selections and views hold the same object through FileItemPtr. Two items are the same item
// when their URLs are equal (the same path bytes; no standardisation, so a trailing slash makes
// another item).
//
// The attribute fields never change after construction, so an item may be built on any thread
// and handed to the main thread; the children cache belongs to the main thread.
class FileItem
{
public:
    // Builds the item of url from one attribute read; name is the shown name (the volume list
    // passes volume names), else urlDisplayName(url). Never fails: an entry that cannot be read
    // gets the defaults (type "application/octet-stream", size 0, no dates, all flags false).
    explicit FileItem(const QUrl &url, const std::optional<QString> &name = std::nullopt);
    FileItem() = delete;

    static FileItemPtr make(const QUrl &url, const std::optional<QString> &name = std::nullopt);
    // A stand-in for a target that a running operation is still writing; reads nothing.
    static FileItemPtr makeInProgressPlaceholder(const QUrl &url, bool isDirectory);

    // Follows a chain of symbolic links from url through at most maxHops steps and gives the
    // standardised URL of the final target; none for a loop, a missing target or a chain too
    // long (with 16, up to 15 links ending in a non-link resolve).
    static std::optional<QUrl> resolveAliasTarget(const QUrl &url, int maxHops);

    // The location the item was built from. Kept as the path's bytes (a QUrl per item would
    // triple the memory of a large listing), so this builds an equal URL on each call.
    QUrl url() const;
    // The path as bytes, exact also for names that are not valid UTF-8.
    const QByteArray &path() const { return m_path; }
    const QString &name() const { return m_name; }
    bool isDirectory() const { return m_isDirectory; }
    bool isPackage() const { return m_isPackage; }
    bool isAlias() const { return m_isAlias; }
    bool isHidden() const { return m_isHidden; }
    qint64 size() const { return m_size; }
    // False when the entry's attributes could not be read (a folder that can be listed but not
    // searched): its size is unknown, shown as "--", never as an empty file.
    bool isSizeKnown() const { return m_isSizeKnown; }
    const std::optional<QDateTime> &modificationDate() const { return m_modificationDate; }
    const std::optional<QDateTime> &creationDate() const { return m_creationDate; }
    // MIME type name, judged by the name only (contents are never read).
    const QString &fileType() const { return m_fileType; }
    std::optional<QUrl> resolvedURL() const;
    bool isInProgress() const { return m_isInProgress; }
    bool resolvedTargetIsDirectory() const { return m_resolvedTargetIsDirectory; }
    bool resolvedTargetIsPackage() const { return m_resolvedTargetIsPackage; }

    // A folder that is not a package, or an alias to such a folder: sorts with the folders,
    // has children and is entered rather than opened.
    bool isNavigableFolder() const;

    // The Kind column's text: the folder text for folders, else the MIME type's comment.
    QString kindDescription() const;

    // The entries of this folder (or of the folder an alias points to), folders first, then
    // by name in natural order, without the scratch files of an archive being written. Empty
    // for anything that is not a navigable folder, and for a folder that cannot be read (with
    // one log line). Synchronous: callers run it off the main thread. The archives being written
    // are those of inFlight, a snapshot of the caller's progress tracker, or of the shared
    // tracker when none is given.
    // listPackage: a package's own contents window lists its inside; views never enter one.
    FileItemList children(bool showHiddenFiles,
                          std::shared_ptr<const DestinationSnapshot> inFlight = nullptr, bool listPackage = false) const;

    // The outline's children cache (main thread only).
    const std::optional<FileItemList> &cachedChildren() const { return m_cachedChildren; }
    void setCachedChildren(const FileItemList &children) { m_cachedChildren = children; }
    // Empties the cache of this item and of every cached descendant.
    void clearCachedChildren();

    // Icons (16 and 64 points, made once) and the tag caches behind tag dots and tinted icons
    // (main thread only).
    QIcon icon() const { return m_decorations.icon(*this); }
    QIcon largeIcon() const { return m_decorations.largeIcon(*this); }
    TagColorList tagColors() const { return m_decorations.tagColors(*this); }
    bool hasAdditionalTagNames() const { return m_decorations.hasAdditionalTagNames(*this); }
    QIcon tintedIcon() const { return m_decorations.tintedIcon(*this); }
    QIcon tintedLargeIcon() const { return m_decorations.tintedLargeIcon(*this); }
    FileItemDecorations &decorations() const { return m_decorations; }

    // The computer level: the startup disk, then the local volumes, then network volumes.
    static FileItemList volumeItems();

    // Date text of the date columns (medium date, short time, current locale); thread-safe.
    static QString modificationDateText(const QDateTime &date);
    // The same date without its time ("Dec 24, 2025"); thread-safe.
    static QString dateOnlyText(const QDateTime &date);

    bool operator==(const FileItem &other) const { return m_path == other.m_path; }
    size_t hash() const;

    // The package extensions (lower case): folders with these are shown as one file.
    static bool hasPackageExtension(const QByteArray &name);

    struct Attributes
    {
        bool isDirectory = false;
        bool isPackage = false;
        bool isAlias = false;
        bool isHidden = false;
        qint64 size = 0;
        bool sizeUnknown = false; // the attributes could not be read
        std::optional<QDateTime> modificationDate;
        std::optional<QDateTime> creationDate;
        QString fileType;
    };

    // Builds an item from attributes already read (listings read them in a batch).
    FileItem(const QByteArray &path, const QString &name, const Attributes &attributes);

private:
    void resolveAlias();

    QByteArray m_path;
    QString m_name;
    bool m_isDirectory = false;
    bool m_isPackage = false;
    bool m_isAlias = false;
    bool m_isHidden = false;
    bool m_isInProgress = false;
    bool m_resolvedTargetIsDirectory = false;
    bool m_resolvedTargetIsPackage = false;
    qint64 m_size = 0;
    bool m_isSizeKnown = true;
    std::optional<QDateTime> m_modificationDate;
    std::optional<QDateTime> m_creationDate;
    QString m_fileType;
    std::optional<QByteArray> m_resolvedPath;
    std::optional<FileItemList> m_cachedChildren;
    mutable FileItemDecorations m_decorations;
};

inline size_t qHash(const FileItem &item, size_t seed = 0)
{
    return item.hash() ^ seed;
}
