#include "platform/TreeSize.h"

#include <QSet>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The names listed in a folder's ".hidden" file, one a line. A missing or unreadable file
// hides nothing; only the first 64 KiB are read, and only from a regular file (a pipe here
// must not stall the walk).
QSet<QByteArray> hiddenNames(int folderFd)
{
    QSet<QByteArray> names;
    const int fd = ::openat(folderFd, ".hidden", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return names;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return names;
    }
    QByteArray contents(64 * 1024, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < contents.size()) {
        const ssize_t n = ::read(fd, contents.data() + filled, size_t(contents.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += n;
    }
    ::close(fd);
    contents.truncate(filled);
    for (const QByteArray &line : contents.split('\n')) {
        if (!line.isEmpty())
            names.insert(line);
    }
    return names;
}

// One open folder of the walk, with the names its ".hidden" file lists when they matter.
struct Level
{
    DIR *dir;
    QSet<QByteArray> hidden;
};

class Walk
{
public:
    Walk(const TreeSize::Rules &rules, TreeSize::Totals &totals)
        : m_rules(rules)
        , m_totals(totals)
    {
    }
    ~Walk()
    {
        for (const Level &level : m_levels)
            ::closedir(level.dir);
    }

    // Adds what is below the folder open as fd (taken over, closed by the walk).
    void run(int fd)
    {
        enter(fd);
        while (!m_levels.empty()) {
            if (m_rules.cancel.isCancelled()) {
                m_totals.complete = false;
                return;
            }
            Level &level = m_levels.back();
            const dirent *entry = ::readdir(level.dir);
            if (!entry) {
                ::closedir(level.dir);
                m_levels.pop_back();
                continue;
            }
            visit(level, entry->d_name);
        }
    }

private:
    void enter(int fd)
    {
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        m_levels.push_back({dir, m_rules.skipHidden ? hiddenNames(fd) : QSet<QByteArray>()});
    }

    void visit(const Level &level, const char *rawName)
    {
        const QByteArray name(rawName);
        if (name == "." || name == "..")
            return;
        const bool hidden = m_rules.skipHidden && (name.startsWith('.') || level.hidden.contains(name));
        if (hidden && !(m_rules.countsHiddenFile && m_rules.countsHiddenFile(name)))
            return;
        const int folderFd = ::dirfd(level.dir);
        struct stat info {};
        if (::fstatat(folderFd, rawName, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (hidden && !S_ISREG(info.st_mode))
            return;
        ++m_totals.entries;
        if (S_ISREG(info.st_mode) || (S_ISLNK(info.st_mode) && m_rules.countLinks)) {
            m_totals.bytes += qint64(info.st_size);
        } else if (S_ISDIR(info.st_mode) && (!m_rules.entersFolder || m_rules.entersFolder(name))) {
            const int child = ::openat(folderFd, rawName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                enter(child); // may move m_levels: level is not used after this
        }
    }

    const TreeSize::Rules &m_rules;
    TreeSize::Totals &m_totals;
    std::vector<Level> m_levels;
};

} // namespace

TreeSize::Totals TreeSize::ofItems(const QList<QByteArray> &paths, const Rules &rules)
{
    Totals totals;
    for (const QByteArray &path : paths) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            const Totals inside = below(path, rules);
            totals.bytes += inside.bytes;
            totals.entries += inside.entries;
            totals.complete = totals.complete && inside.complete;
        } else if (S_ISREG(info.st_mode) || (S_ISLNK(info.st_mode) && rules.countLinks)) {
            totals.bytes += qint64(info.st_size);
        }
    }
    return totals;
}

TreeSize::Totals TreeSize::below(const QByteArray &folder, const Rules &rules)
{
    Totals totals;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return totals;
    Walk(rules, totals).run(fd);
    return totals;
}

TreeSize::Totals TreeSize::ofItems(const QList<QByteArray> &paths)
{
    return ofItems(paths, Rules());
}

TreeSize::Totals TreeSize::below(const QByteArray &folder)
{
    return below(folder, Rules());
}
