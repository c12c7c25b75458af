#include "platform/InFlightFiles.h"

#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

std::mutex mutex;
// Final path → descriptor. The map is ordered so that the files below a folder are one range.
std::map<QByteArray, int> files;

std::optional<qint64> sizeOfDescriptor(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return qint64(info.st_size);
}

} // namespace

InFlightFiles::Publication::Publication(const QByteArray &finalPath, int fd) : m_path(finalPath), m_fd(fd)
{
    const std::lock_guard lock(mutex);
    files[m_path] = m_fd;
}

InFlightFiles::Publication::~Publication()
{
    end();
}

void InFlightFiles::Publication::end()
{
    if (m_fd < 0)
        return;
    const std::lock_guard lock(mutex);
    const auto found = files.find(m_path);
    if (found != files.end() && found->second == m_fd)
        files.erase(found);
    m_fd = -1;
}

std::optional<qint64> InFlightFiles::sizeOf(const QByteArray &finalPath)
{
    const std::lock_guard lock(mutex);
    const auto found = files.find(finalPath);
    if (found == files.end())
        return std::nullopt;
    return sizeOfDescriptor(found->second);
}

qint64 InFlightFiles::sizeInside(const QByteArray &folder)
{
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    qint64 total = 0;
    const std::lock_guard lock(mutex);
    for (auto it = files.lower_bound(prefix); it != files.end() && it->first.startsWith(prefix); ++it)
        total += sizeOfDescriptor(it->second).value_or(0);
    return total;
}
