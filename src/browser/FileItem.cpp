#include "browser/FileItem.h"

#include "progress/DestinationSnapshot.h"
#include "progress/FileOperationProgressTracker.h"

#include "browser/FileAttributes.h"
#include "browser/FilePath.h"
#include "browser/NaturalOrder.h"
#include "browser/UrlHelpers.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/Volumes.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int aliasHopLimit = 16;

// Reads the link at path and gives its target as a standardised absolute path.
std::optional<QByteArray> readLinkTarget(const QByteArray &path)
{
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
    if (length < 0 || length >= buffer.size())
        return std::nullopt;
    buffer.truncate(length);
    if (!buffer.startsWith('/'))
        buffer = FilePath::join(FilePath::parent(path), buffer);
    return FilePath::standardized(buffer);
}

bool entryExists(const QByteArray &path, struct stat *st)
{
    return ::lstat(path.constData(), st) == 0;
}

QString folderListingError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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
    const QString comment = QMimeDatabase().mimeTypeForName(m_fileType).comment();
    if (!comment.isEmpty())
        return comment;
    return QFileInfo(m_name).suffix().toUpper();
}

FileItemList FileItem::children(bool showHiddenFiles) const
{
    if (!isNavigableFolder())
        return {};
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
        if (name == "." || name == "..")
            continue;
        const bool hidden = name.startsWith('.') || hiddenNames.contains(name);
        if (hidden && !showHiddenFiles)
            continue;
        const QByteArray childPath = FilePath::join(folder, name);
        const QString displayName = FilePath::displayText(name);
        // The zip tool's scratch file beside an archive being written is not shown.
        if (DestinationSnapshot::isArchiveTemporaryName(displayName)
            && FileOperationProgressTracker::shared().isInFlightArchiveTemporaryFile(
                FilePath::toUrl(childPath)))
            continue;
        // An entry that vanished since readdir still becomes an item, with the defaults.
        const auto attributes = FileAttributes::readAt(dirFd, name, hiddenNames);
        items.append(std::make_shared<FileItem>(childPath, displayName, attributes.value_or(Attributes{})));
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
    const QLocale locale;
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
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
