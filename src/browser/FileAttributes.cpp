#include "browser/FileAttributes.h"

#include "platform/EntryType.h"
#include "platform/FilePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ".hidden" lists a few names; a huge file is not a hidden list worth reading whole.
constexpr qsizetype maxHiddenFileBytes = 1 << 20;

std::optional<QDateTime> dateOf(const struct statx_timestamp &time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000,
                                          Qt::UTC);
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<FileItem::Attributes> FileAttributes::readAt(int dirFd, const QByteArray &name,
                                                           const QSet<QByteArray> &hiddenNames)
{
    struct statx st {};
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    if (::statx(dirFd, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &st) != 0)
        return std::nullopt;

    FileItem::Attributes attributes;
    const mode_t mode = st.stx_mode;
    attributes.isDirectory = S_ISDIR(mode);
    attributes.isAlias = S_ISLNK(mode);
    attributes.isPackage = attributes.isDirectory && FileItem::hasPackageExtension(name);
    attributes.isHidden = name.startsWith('.') || hiddenNames.contains(name);
    attributes.size = S_ISREG(mode) ? qint64(st.stx_size) : 0;
    if (st.stx_mask & STATX_MTIME)
        attributes.modificationDate = dateOf(st.stx_mtime);
    if (st.stx_mask & STATX_BTIME)
        attributes.creationDate = dateOf(st.stx_btime);
    attributes.format = mode & S_IFMT;
    // The type is judged by the item when first asked: it costs more than the statx.
    return attributes;
}

std::optional<FileItem::Attributes> FileAttributes::read(const QByteArray &path)
{
    // The parent is opened for path lookups only: a folder inside a parent that may be entered
    // but not listed (mode 0711) is read all the same.
    const QByteArray standardized = FilePath::standardized(path);
    if (standardized == "/") {
        Descriptor root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (root.get() < 0)
            return std::nullopt;
        auto attributes = readAt(root.get(), ".", {});
        if (attributes) {
            attributes->isHidden = false; // "." is how the root is named here, not a dot file
            attributes->fileType = EntryType::of(attributes->format, ".", attributes->isPackage);
        }
        return attributes;
    }
    Descriptor folder(::open(FilePath::parent(standardized).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return std::nullopt;
    const QByteArray name = FilePath::lastComponent(standardized);
    auto attributes = readAt(folder.get(), name, hiddenNamesAt(folder.get()));
    if (attributes)
        attributes->fileType = EntryType::of(attributes->format, name, attributes->isPackage);
    return attributes;
}

QSet<QByteArray> FileAttributes::hiddenNamesAt(int dirFd)
{
    QSet<QByteArray> names;
    Descriptor file(::openat(dirFd, ".hidden", O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return names;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxHiddenFileBytes)
        return names;
    QByteArray content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || content.size() + n > maxHiddenFileBytes)
            break;
        content.append(buffer, n);
    }
    for (const QByteArray &line : content.split('\n')) {
        if (!line.isEmpty())
            names.insert(line);
    }
    return names;
}
