#include "window/StatusLookups.h"

#include "browser/FileAttributes.h"
#include "dropzone/DropZoneManager.h"

#include <QFile>
#include <QStorageInfo>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace StatusLookups {

namespace {
// Calls fn with each entry name of the folder ("." and ".." left out); false when the folder
// cannot be opened.
template <typename Fn>
bool forEachEntry(const QByteArray &folderPath, Fn &&fn)
{
    const int fd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QSet<QByteArray> hiddenNames = FileAttributes::hiddenNamesAt(fd);
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        fn(name, hiddenNames);
    }
    ::closedir(dir);
    return true;
}
} // namespace

QThreadPool &pool()
{
    static QThreadPool *workers = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(4);
        created->setExpiryTimeout(10000);
        return created;
    }();
    return *workers;
}

qint64 countEntries(const QByteArray &folderPath, bool includeHidden)
{
    qint64 count = 0;
    const bool listed = forEachEntry(folderPath, [&](const QByteArray &name, const QSet<QByteArray> &hiddenNames) {
        if (includeHidden || !(name.startsWith('.') || hiddenNames.contains(name)))
            ++count;
    });
    return listed ? count : 0;
}

std::optional<qint64> availableCapacity(const QByteArray &path)
{
    const QStorageInfo storage(QFile::decodeName(path));
    if (!storage.isValid())
        return std::nullopt;
    if (storage.bytesAvailable() > 0)
        return storage.bytesAvailable();
    if (storage.bytesFree() > 0)
        return storage.bytesFree();
    return std::nullopt;
}

int dropZoneItemCount(const QByteArray &folderPath)
{
    const QSet<QString> &ownFiles = DropZoneManager::hiddenFileNames();
    int count = 0;
    forEachEntry(folderPath, [&](const QByteArray &name, const QSet<QByteArray> &) {
        if (!ownFiles.contains(QFile::decodeName(name)))
            ++count;
    });
    return count;
}

} // namespace StatusLookups
