#include "browser/FileItem.h"

#include "browser/DestinationSnapshot.h"
#include "browser/InFlightOperations.h"

#include "browser/FileAttributes.h"
#include "browser/NaturalOrder.h"
#include "browser/TypeNameTable.h"
#include "browser/UrlHelpers.h"
#include "fileops/PartialFiles.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/ChunkedWork.h"
#include "platform/EntryType.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/TemporaryName.h"
#include "platform/Volumes.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/udat.h>
#include <utility>
#include <vector>

namespace {

constexpr int aliasHopLimit = 16;
// Folders with fewer entries read their attributes on the calling thread alone.
constexpr qsizetype kChildrenMinimumPart = 2048;

// The path of an existing entry with every link in it resolved.
std::optional<QByteArray> realPath(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return std::nullopt;
    const QByteArray result(real);
    std::free(real);
    return result;
}

bool hasParentStep(const QByteArray &path)
{
    return path.split('/').contains("..");
}

// Reads the link at path and gives its target as an absolute path, resolved as the kernel
// resolves it: a relative target starts from the folder that really holds the link (which
// differs from the link's spelled parent when that is reached through a linked folder), and a
// ".." after a linked folder climbs out of that folder's target. The final component is left
// as it is, so a chain of links is still followed one hop at a time.
std::optional<QByteArray> readLinkTarget(const QByteArray &path)
{
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
    if (length < 0 || length >= buffer.size())
        return std::nullopt;
    buffer.truncate(length);
    QByteArray target = buffer;
    if (!target.startsWith('/')) {
        const auto folder = realPath(FilePath::parent(path));
        if (!folder)
            return std::nullopt;
        target = FilePath::join(*folder, target);
    }
    if (!hasParentStep(target))
        return FilePath::standardized(target);
    while (target.size() > 1 && target.endsWith('/'))
        target.chop(1);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray last = target.mid(slash + 1);
    if (last.isEmpty() || last == "." || last == "..")
        return realPath(target);
    const auto folder = realPath(slash == 0 ? QByteArray("/") : target.left(slash));
    if (!folder)
        return std::nullopt;
    return FilePath::join(*folder, last);
}

bool entryExists(const QByteArray &path, struct stat *st)
{
    return ::lstat(path.constData(), st) == 0;
}

QString folderListingError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The current locale's medium date, with the short time ("Dec 24, 2025, 6:05 PM") or without a
// time ("Dec 24, 2025"). Qt's locale data has no medium date style; ICU's has. A formatter must not
// be shared between threads: each thread keeps its own per style, made anew when the locale
// changes. None when ICU cannot format.
std::optional<QString> mediumDate(const QDateTime &date, UDateFormatStyle timeStyle)
{
    struct Formatter
    {
        QString locale;
        UDateFormat *format = nullptr;
        ~Formatter()
        {
            if (format)
                udat_close(format);
        }
    };
    thread_local Formatter withTime;
    thread_local Formatter dateOnly;
    Formatter &formatter = timeStyle == UDAT_NONE ? dateOnly : withTime;
    const QString locale = QLocale().name();
    if (!formatter.format || formatter.locale != locale) {
        if (formatter.format)
            udat_close(formatter.format);
        const QByteArray icuLocale = locale == QLatin1String("C") ? QByteArrayLiteral("en_US_POSIX") : locale.toLatin1();
        UErrorCode status = U_ZERO_ERROR;
        formatter.format = udat_open(timeStyle, UDAT_MEDIUM, icuLocale.constData(), nullptr, -1, nullptr, -1, &status);
        formatter.locale = locale;
        if (U_FAILURE(status) && formatter.format) {
            udat_close(formatter.format);
            formatter.format = nullptr;
        }
    }
    if (!formatter.format)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UChar text[128];
    const int32_t length = udat_format(formatter.format, UDate(date.toMSecsSinceEpoch()), text,
                                       int32_t(std::size(text)), nullptr, &status);
    if (U_FAILURE(status) || length > int32_t(std::size(text)))
        return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

} // namespace

FileItem::FileItem(const QUrl &url, const std::optional<QString> &name)
    : m_path(FilePath::fromUrl(url)),
      m_hasStandardPath(FilePath::isStandard(m_path))
{
    QString shown = name ? *name : urlDisplayName(url);
    if (shown != nameInPath(m_path))
        rare().name = std::move(shown);
    const auto attributes = FileAttributes::read(m_path);
    if (attributes) {
        m_isDirectory = attributes->isDirectory;
        m_isPackage = attributes->isPackage;
        m_isAlias = attributes->isAlias;
        m_isHidden = attributes->isHidden;
        m_size = attributes->size;
        m_modificationMSecs = msecsOf(attributes->modificationDate);
        m_creationMSecs = msecsOf(attributes->creationDate);
        m_format = quint16(attributes->format);
        m_typeNumber = TypeNameTable::numberOf(attributes->fileType.isEmpty() ? FileAttributes::unknownType()
                                                                              : attributes->fileType);
    } else {
        m_isSizeKnown = false;
        m_typeNumber = TypeNameTable::numberOf(FileAttributes::unknownType());
    }
    resolveAlias();
}

FileItem::FileItem(const QByteArray &path, const Attributes &attributes)
    : m_path(path),
      m_size(attributes.size),
      m_modificationMSecs(msecsOf(attributes.modificationDate)),
      m_creationMSecs(msecsOf(attributes.creationDate)),
      m_format(quint16(attributes.format)),
      m_isDirectory(attributes.isDirectory),
      m_isPackage(attributes.isPackage),
      m_isAlias(attributes.isAlias),
      m_isHidden(attributes.isHidden),
      m_isSizeKnown(!attributes.sizeUnknown),
      m_hasStandardPath(FilePath::isStandard(m_path))
{
    if (!attributes.fileType.isEmpty())
        m_typeNumber = TypeNameTable::numberOf(attributes.fileType);
    else if (attributes.format == 0)
        m_typeNumber = TypeNameTable::numberOf(FileAttributes::unknownType());
    resolveAlias();
}

FileItem::FileItem(const FileItem &other)
    : m_path(other.m_path),
      m_rare(other.m_rare ? std::make_unique<Rare>(*other.m_rare) : nullptr),
      m_size(other.m_size),
      m_modificationMSecs(other.m_modificationMSecs),
      m_creationMSecs(other.m_creationMSecs),
      m_cachedChildren(other.m_cachedChildren ? std::make_unique<FileItemList>(*other.m_cachedChildren) : nullptr),
      m_decorations(other.m_decorations ? std::make_unique<FileItemDecorations>(*other.m_decorations) : nullptr),
      m_typeNumber(other.m_typeNumber.load(std::memory_order_relaxed)),
      m_format(other.m_format),
      m_isDirectory(other.m_isDirectory),
      m_isPackage(other.m_isPackage),
      m_isAlias(other.m_isAlias),
      m_isHidden(other.m_isHidden),
      m_isInProgress(other.m_isInProgress),
      m_resolvedTargetIsDirectory(other.m_resolvedTargetIsDirectory),
      m_resolvedTargetIsPackage(other.m_resolvedTargetIsPackage),
      m_isSizeKnown(other.m_isSizeKnown),
      m_hasStandardPath(other.m_hasStandardPath)
{
}

FileItem &FileItem::operator=(const FileItem &other)
{
    if (this == &other)
        return *this;
    m_path = other.m_path;
    m_rare = other.m_rare ? std::make_unique<Rare>(*other.m_rare) : nullptr;
    m_size = other.m_size;
    m_modificationMSecs = other.m_modificationMSecs;
    m_creationMSecs = other.m_creationMSecs;
    m_cachedChildren = other.m_cachedChildren ? std::make_unique<FileItemList>(*other.m_cachedChildren) : nullptr;
    m_decorations = other.m_decorations ? std::make_unique<FileItemDecorations>(*other.m_decorations) : nullptr;
    m_typeNumber.store(other.m_typeNumber.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_format = other.m_format;
    m_isDirectory = other.m_isDirectory;
    m_isPackage = other.m_isPackage;
    m_isAlias = other.m_isAlias;
    m_isHidden = other.m_isHidden;
    m_isInProgress = other.m_isInProgress;
    m_resolvedTargetIsDirectory = other.m_resolvedTargetIsDirectory;
    m_resolvedTargetIsPackage = other.m_resolvedTargetIsPackage;
    m_isSizeKnown = other.m_isSizeKnown;
    m_hasStandardPath = other.m_hasStandardPath;
    return *this;
}

FileItem::~FileItem() = default;

QByteArray FileItem::standardizedPath() const
{
    return FilePath::standardized(m_path);
}

qint64 FileItem::msecsOf(const std::optional<QDateTime> &date)
{
    return date ? date->toMSecsSinceEpoch() : kNoDate;
}

std::optional<QDateTime> FileItem::dateOf(qint64 msecs)
{
    if (msecs == kNoDate)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QString FileItem::nameInPath(const QByteArray &path)
{
    return FilePath::displayText(FilePath::lastComponent(path));
}

QString FileItem::name() const
{
    if (m_rare && !m_rare->name.isNull())
        return m_rare->name;
    return nameInPath(m_path);
}

bool FileItem::hasSameName(const FileItem &other) const
{
    const bool namedByPath = !(m_rare && !m_rare->name.isNull()) && !(other.m_rare && !other.m_rare->name.isNull());
    if (namedByPath && (m_path.constData() == other.m_path.constData() || m_path == other.m_path))
        return true;
    return name() == other.name();
}

FileItem::Rare &FileItem::rare()
{
    if (!m_rare)
        m_rare = std::make_unique<Rare>();
    return *m_rare;
}

QString FileItem::fileType() const
{
    quint16 number = m_typeNumber.load(std::memory_order_relaxed);
    if (number == 0) {
        // Judging twice on two threads gives the same number: no lock is needed.
        const QString judged = EntryType::of(m_format, FilePath::lastComponent(m_path), m_isPackage);
        number = TypeNameTable::numberOf(judged.isEmpty() ? FileAttributes::unknownType() : judged);
        m_typeNumber.store(number, std::memory_order_relaxed);
    }
    return TypeNameTable::nameOf(number);
}

FileItemDecorations &FileItem::decorations() const
{
    if (!m_decorations)
        m_decorations = std::make_unique<FileItemDecorations>();
    return *m_decorations;
}

FileItemPtr FileItem::make(const QUrl &url, const std::optional<QString> &name)
{
    return std::make_shared<FileItem>(url, name);
}

FileItemPtr FileItem::makeInProgressPlaceholder(const QUrl &url, bool isDirectory)
{
    Attributes attributes;
    attributes.isDirectory = isDirectory;
    attributes.fileType = isDirectory ? FileAttributes::directoryType()
                                      : QStringLiteral("application/zip");
    const QByteArray path = FilePath::fromUrl(url);
    auto item = std::make_shared<FileItem>(path, attributes);
    item->m_isInProgress = true;
    return item;
}

void FileItem::resolveAlias()
{
    if (!m_isAlias)
        return;
    const auto resolved = resolveAliasTarget(FilePath::toUrl(m_path), aliasHopLimit);
    if (!resolved)
        return;
    const QByteArray target = FilePath::fromUrl(*resolved);
    if (target.isEmpty())
        return;
    rare().resolvedPath = target;
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return;
    m_resolvedTargetIsDirectory = S_ISDIR(st.st_mode);
    m_resolvedTargetIsPackage = m_resolvedTargetIsDirectory
        && hasPackageExtension(FilePath::lastComponent(target));
}

std::optional<QUrl> FileItem::resolveAliasTarget(const QUrl &url, int maxHops)
{
    QByteArray current = FilePath::standardized(FilePath::fromUrl(url));
    QSet<QByteArray> visited;
    for (int hop = 0; hop < maxHops; ++hop) {
        if (visited.contains(current))
            return std::nullopt;
        visited.insert(current);
        struct stat st {};
        if (!entryExists(current, &st) || !S_ISLNK(st.st_mode))
            return FilePath::toUrl(current);
        const auto target = readLinkTarget(current);
        if (!target || !entryExists(*target, &st))
            return std::nullopt;
        current = *target;
    }
    return std::nullopt;
}

QUrl FileItem::url() const
{
    return FilePath::toUrl(m_path);
}

std::optional<QUrl> FileItem::resolvedURL() const
{
    if (!m_rare || m_rare->resolvedPath.isNull())
        return std::nullopt;
    return FilePath::toUrl(m_rare->resolvedPath);
}

bool FileItem::isNavigableFolder() const
{
    if (m_isDirectory && !m_isPackage)
        return true;
    return m_isAlias && m_resolvedTargetIsDirectory && !m_resolvedTargetIsPackage;
}

QString FileItem::kindDescription() const
{
    if (m_isDirectory && !m_isPackage)
        return EntryType::kindText(FileAttributes::directoryType(), true, false, name());
    return EntryType::kindText(fileType(), m_isDirectory, m_isPackage, name());
}

FileItemList FileItem::children(bool showHiddenFiles, std::shared_ptr<const DestinationSnapshot> inFlight,
                                bool listPackage) const
{
    if (!isNavigableFolder() && !(listPackage && m_isDirectory && m_isPackage))
        return {};
    if (!inFlight)
        inFlight = InFlightOperations::shared().activeDestinations();
    const QByteArray folder = (m_isAlias && m_rare && !m_rare->resolvedPath.isNull()) ? m_rare->resolvedPath : m_path;
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = dirFd >= 0 ? ::fdopendir(dirFd) : nullptr;
    if (!dir) {
        const int error = errno;
        if (dirFd >= 0)
            ::close(dirFd);
        Log::warning(QString(), QStringLiteral("Error reading directory: ") + folderListingError(error));
        return {};
    }

    // What a killed copy left of a folder it was making here, and a killed extraction or
    // compression of its working folder, goes as far as its record (and the copy's source, the
    // extraction's archive) prove it the writer's, in the background: the proof reads the files
    // whole, and the folder's rows follow the removal as they follow any change.
    PartialFiles::removeAbandonedFoldersLater(dirFd);
    const QSet<QByteArray> hiddenNames = FileAttributes::hiddenNamesAt(dirFd);
    // The names first, one after the other in one buffer (each ends in a NUL, as statx needs),
    // so the listing leaves no scraps among the items; their attributes are then read on
    // several threads for a large folder.
    QByteArray nameBuffer;
    std::vector<std::pair<qsizetype, qsizetype>> names; // offset and length in nameBuffer
    int readError = 0;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            readError = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        // Items a copy or replace is still writing are never the user's to see; what a killed
        // copy left behind, proven by its record, goes now.
        if (name == "." || name == ".." || TemporaryName::isTemporary(name)) {
            PartialFiles::removeIfAbandoned(dirFd, entry->d_name);
            continue;
        }
        // A finished archive a killed compression left under its working name goes too, when its
        // record proves it (one unlink, no proof to read); a running one's, and an item of the
        // user's that only looks like one, stays. Working folders went to the background above.
        if (ArchiveWorkingName::isPartialArchive(name) && PartialFiles::removeIfAbandoned(dirFd, entry->d_name))
            continue;
        const bool hidden = name.startsWith('.') || hiddenNames.contains(name);
        if (hidden && !showHiddenFiles)
            continue;
        // The zip tool's scratch file beside an archive being written is not shown.
        if (name.startsWith("zi") && DestinationSnapshot::isArchiveTemporaryName(FilePath::displayText(name))
            && inFlight->hidesArchiveTemporaryFile(FilePath::toUrl(FilePath::join(folder, name))))
            continue;
        names.emplace_back(nameBuffer.size(), name.size());
        nameBuffer.append(name).append('\0');
    }
    if (readError != 0) {
        ::closedir(dir);
        Log::warning(QString(), QStringLiteral("Error reading directory: ") + folderListingError(readError));
        return {};
    }
    // Only the reading runs on several threads: the items are all made here, on one thread, so
    // they lie together in memory and a dropped listing leaves few holes behind.
    std::vector<std::optional<Attributes>> read(names.size());
    ChunkedWork::run(qsizetype(names.size()), kChildrenMinimumPart, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const auto [offset, length] = names[size_t(i)];
            read[size_t(i)] = FileAttributes::readAt(
                dirFd, QByteArray::fromRawData(nameBuffer.constData() + offset, length), hiddenNames);
        }
    });
    FileItemList items;
    items.reserve(qsizetype(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        const QByteArray name = QByteArray::fromRawData(nameBuffer.constData() + names[i].first, names[i].second);
        // An entry that vanished since readdir, or whose attributes cannot be read (a folder
        // that can be listed but not searched), still becomes an item, with the defaults and
        // its size unknown.
        std::optional<Attributes> &attributes = read[i];
        if (!attributes) {
            attributes.emplace();
            attributes->sizeUnknown = true;
        }
        items.append(std::make_shared<FileItem>(FilePath::join(folder, name), *attributes));
    }
    ::closedir(dir);
    NaturalOrder::sortFoldersFirst(items);
    return items;
}

void FileItem::clearCachedChildren()
{
    if (!m_cachedChildren)
        return;
    for (const FileItemPtr &child : std::as_const(*m_cachedChildren))
        child->clearCachedChildren();
    m_cachedChildren.reset();
}

FileItemList FileItem::volumeItems()
{
    QString rootName = Volumes::volumeName(QByteArrayLiteral("/"));
    if (rootName.isEmpty())
        rootName = Volumes::computerName();
    if (rootName.isEmpty())
        rootName = QStringLiteral("Macintosh HD");
    FileItemList result{make(FilePath::toUrl("/"), rootName)};

    const auto volumes = Volumes::mountedVolumes();
    if (!volumes)
        return result;
    QSet<QByteArray> seen{QByteArrayLiteral("/")};
    FileItemList local;
    FileItemList network;
    for (const MountedVolume &volume : *volumes) {
        const QByteArray standardized = FilePath::standardized(volume.path);
        if (seen.contains(standardized))
            continue;
        seen.insert(standardized);
        const QString name = volume.name.isEmpty()
            ? FilePath::displayText(FilePath::lastComponent(volume.path))
            : volume.name;
        auto item = make(FilePath::toUrl(volume.path), name);
        (volume.isLocal.value_or(true) ? local : network).append(item);
    }
    NaturalOrder::sortByName(local);
    NaturalOrder::sortByName(network);
    return result + local + network;
}

QString FileItem::modificationDateText(const QDateTime &date)
{
    if (const auto text = mediumDate(date, UDAT_SHORT))
        return *text;
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

QString FileItem::dateOnlyText(const QDateTime &date)
{
    if (const auto text = mediumDate(date, UDAT_NONE))
        return *text;
    return QLocale().toString(date.toLocalTime().date(), QLocale::ShortFormat);
}

size_t FileItem::hash() const
{
    return qHash(m_path);
}

bool FileItem::hasPackageExtension(const QByteArray &name)
{
    return EntryType::hasPackageExtension(name);
}
