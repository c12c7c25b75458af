#include "browser/FileItem.h"

#include "browser/DestinationSnapshot.h"
#include "browser/InFlightOperations.h"

#include "browser/FileAttributes.h"
#include "browser/NaturalOrder.h"
#include "browser/UrlHelpers.h"
#include "fileops/PartialFiles.h"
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

namespace {

constexpr int aliasHopLimit = 16;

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
    : m_path(FilePath::fromUrl(url)), m_name(name ? *name : urlDisplayName(url))
{
    const auto attributes = FileAttributes::read(m_path);
    m_fileType = FileAttributes::unknownType();
    if (attributes) {
        m_isDirectory = attributes->isDirectory;
        m_isPackage = attributes->isPackage;
        m_isAlias = attributes->isAlias;
        m_isHidden = attributes->isHidden;
        m_size = attributes->size;
        m_modificationDate = attributes->modificationDate;
        m_creationDate = attributes->creationDate;
        if (!attributes->fileType.isEmpty())
            m_fileType = attributes->fileType;
    } else {
        m_isSizeKnown = false;
    }
    resolveAlias();
}

FileItem::FileItem(const QByteArray &path, const QString &name, const Attributes &attributes)
    : m_path(path),
      m_name(name),
      m_isDirectory(attributes.isDirectory),
      m_isPackage(attributes.isPackage),
      m_isAlias(attributes.isAlias),
      m_isHidden(attributes.isHidden),
      m_size(attributes.size),
      m_isSizeKnown(!attributes.sizeUnknown),
      m_modificationDate(attributes.modificationDate),
      m_creationDate(attributes.creationDate),
      m_fileType(attributes.fileType.isEmpty() ? FileAttributes::unknownType() : attributes.fileType)
{
    resolveAlias();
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
    auto item = std::make_shared<FileItem>(path, FilePath::displayText(FilePath::lastComponent(path)),
                                           attributes);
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
    m_resolvedPath = target;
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
    if (!m_resolvedPath)
        return std::nullopt;
    return FilePath::toUrl(*m_resolvedPath);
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
        return L10n::text(QStringLiteral("file.type.folder"));
    // A package of a type the system does not name is a package, not a folder.
    if (m_isPackage && m_fileType == FileAttributes::directoryType())
        return L10n::text(QStringLiteral("file.type.package"));
    const QString comment = QMimeDatabase().mimeTypeForName(m_fileType).comment();
    if (!comment.isEmpty())
        return comment;
    return QFileInfo(m_name).suffix().toUpper();
}

FileItemList FileItem::children(bool showHiddenFiles, std::shared_ptr<const DestinationSnapshot> inFlight,
                                bool listPackage) const
{
    if (!isNavigableFolder() && !(listPackage && m_isDirectory && m_isPackage))
        return {};
    if (!inFlight)
        inFlight = InFlightOperations::shared().activeDestinations();
    const QByteArray folder = (m_isAlias && m_resolvedPath) ? *m_resolvedPath : m_path;
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = dirFd >= 0 ? ::fdopendir(dirFd) : nullptr;
    if (!dir) {
        const int error = errno;
        if (dirFd >= 0)
            ::close(dirFd);
        Log::plain(QStringLiteral("Error reading directory: ") + folderListingError(error));
        return {};
    }

    const QSet<QByteArray> hiddenNames = FileAttributes::hiddenNamesAt(dirFd);
    FileItemList items;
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
        // copy left behind goes now.
        if (name == "." || name == ".." || TemporaryName::isTemporary(name)) {
            PartialFiles::removeIfAbandoned(dirFd, entry->d_name);
            continue;
        }
        const bool hidden = name.startsWith('.') || hiddenNames.contains(name);
        if (hidden && !showHiddenFiles)
            continue;
        const QByteArray childPath = FilePath::join(folder, name);
        const QString displayName = FilePath::displayText(name);
        // The zip tool's scratch file beside an archive being written is not shown.
        if (DestinationSnapshot::isArchiveTemporaryName(displayName)
            && inFlight->hidesArchiveTemporaryFile(FilePath::toUrl(childPath)))
            continue;
        // An entry that vanished since readdir, or whose attributes cannot be read (a folder
        // that can be listed but not searched), still becomes an item, with the defaults and
        // its size unknown.
        std::optional<Attributes> attributes = FileAttributes::readAt(dirFd, name, hiddenNames);
        if (!attributes) {
            attributes.emplace();
            attributes->sizeUnknown = true;
        }
        items.append(std::make_shared<FileItem>(childPath, displayName, *attributes));
    }
    ::closedir(dir);
    if (readError != 0) {
        Log::plain(QStringLiteral("Error reading directory: ") + folderListingError(readError));
        return {};
    }
    NaturalOrder::sortFoldersFirst(items);
    return items;
}

void FileItem::clearCachedChildren()
{
    if (!m_cachedChildren)
        return;
    for (const FileItemPtr &child : *m_cachedChildren)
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
    static const QSet<QByteArray> extensions{"app",   "bundle", "framework",     "plugin", "kext",
                                             "xpc",   "appex",  "pkg", "photoslibrary", "rtfd"};
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return false;
    return extensions.contains(name.mid(dot + 1).toLower());
}
