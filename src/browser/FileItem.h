#pragma once

#include "browser/FileItemDecorations.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <atomic>
#include <limits>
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
    // The standardised path, the item's identity in selections. A listed item's path is standard
    // already (judged once, when the item is built), so the key is the path itself: views match
    // thousands of items against their keys at every reload.
    QByteArray pathKey() const { return m_hasStandardPath ? m_path : standardizedPath(); }
    // The shown name: the path's last component as text, unless the item was built with another
    // (a volume's name, the Trash, the root). Made from the path on each call, so a listing keeps
    // each name once, inside its path.
    QString name() const;
    // Whether other shows the same name; a newer reading of the same entry does without making
    // either name.
    bool hasSameName(const FileItem &other) const;
    bool isDirectory() const { return m_isDirectory; }
    bool isPackage() const { return m_isPackage; }
    bool isAlias() const { return m_isAlias; }
    bool isHidden() const { return m_isHidden; }
    qint64 size() const { return m_size; }
    // False when the entry's attributes could not be read (a folder that can be listed but not
    // searched): its size is unknown, shown as "--", never as an empty file.
    bool isSizeKnown() const { return m_isSizeKnown; }
    std::optional<QDateTime> modificationDate() const { return dateOf(m_modificationMSecs); }
    // The same as milliseconds since the epoch, for comparing without making dates.
    std::optional<qint64> modificationMSecsSinceEpoch() const
    {
        return m_modificationMSecs == kNoDate ? std::nullopt : std::optional<qint64>(m_modificationMSecs);
    }
    std::optional<QDateTime> creationDate() const { return dateOf(m_creationMSecs); }
    std::optional<qint64> creationMSecsSinceEpoch() const
    {
        return m_creationMSecs == kNoDate ? std::nullopt : std::optional<qint64>(m_creationMSecs);
    }
    // MIME type name, judged by the name only (contents are never read). A listing leaves the
    // judging to the first caller: only the rows someone looks at pay for it. Thread-safe.
    QString fileType() const;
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
    const FileItemList *cachedChildren() const { return m_cachedChildren.get(); }
    void setCachedChildren(const FileItemList &children) { m_cachedChildren = std::make_unique<FileItemList>(children); }
    // Empties the cache of this item and of every cached descendant.
    void clearCachedChildren();

    // Icons (16 and 64 points, made once) and the tag caches behind tag dots and tinted icons
    // (main thread only).
    // The decorations are made for the first item that asks, so a listing's items that are
    // never shown carry none.
    QIcon icon() const { return decorations().icon(*this); }
    QIcon largeIcon() const { return decorations().largeIcon(*this); }
    TagColorList tagColors() const { return decorations().tagColors(*this); }
    bool hasAdditionalTagNames() const { return decorations().hasAdditionalTagNames(*this); }
    QIcon tintedIcon() const { return decorations().tintedIcon(*this); }
    QIcon tintedLargeIcon() const { return decorations().tintedLargeIcon(*this); }
    FileItemDecorations &decorations() const;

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
        // The entry's format bits (S_IFMT of its mode); 0 when unread.
        quint32 format = 0;
        // The MIME type name when it is known already; empty: judged from the format and the
        // name when first asked.
        QString fileType;
    };

    // Builds an item from attributes already read (listings read them in a batch); its name is
    // its path's last component.
    FileItem(const QByteArray &path, const Attributes &attributes);
    // A copy carries the attributes and the caches.
    FileItem(const FileItem &other);
    FileItem &operator=(const FileItem &other);
    ~FileItem();

private:
    // Dates are kept as milliseconds since the epoch (UTC); this value stands for none.
    static constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
    static qint64 msecsOf(const std::optional<QDateTime> &date);
    static std::optional<QDateTime> dateOf(qint64 msecs);

    // The name a path shows without another given; none for a path without a last component.
    static QString nameInPath(const QByteArray &path);
    QByteArray standardizedPath() const;
    void resolveAlias();

    // What few items carry, set while the item is built and never changed after.
    struct Rare
    {
        QString name; // null: the name in the path
        QByteArray resolvedPath; // null when the item is no alias or its target is gone
    };
    Rare &rare();

    // One item per entry of a folder: a 100,000-entry listing holds 100,000 of these, so the
    // fields are packed and whatever only some items need lives behind a pointer.
    QByteArray m_path;
    std::unique_ptr<Rare> m_rare;
    qint64 m_size = 0;
    qint64 m_modificationMSecs = kNoDate;
    qint64 m_creationMSecs = kNoDate;
    std::unique_ptr<FileItemList> m_cachedChildren;
    mutable std::unique_ptr<FileItemDecorations> m_decorations;
    // The number of the item's type name (TypeNameTable); 0 until it is judged.
    mutable std::atomic<quint16> m_typeNumber = 0;
    quint16 m_format = 0; // S_IFMT bits, 0 when unread
    bool m_isDirectory : 1 = false;
    bool m_isPackage : 1 = false;
    bool m_isAlias : 1 = false;
    bool m_isHidden : 1 = false;
    bool m_isInProgress : 1 = false;
    bool m_resolvedTargetIsDirectory : 1 = false;
    bool m_resolvedTargetIsPackage : 1 = false;
    bool m_isSizeKnown : 1 = true;
    bool m_hasStandardPath : 1 = false;
};

inline size_t qHash(const FileItem &item, size_t seed = 0)
{
    return item.hash() ^ seed;
}
