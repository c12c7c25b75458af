#include "progress/DestinationSizeMeter.h"

#include "platform/InFlightFiles.h"
#include "platform/TemporaryName.h"
#include "platform/TreeSize.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

qint64 DestinationSizeMeter::measure(const QByteArray &path, bool isDirectory)
{
    return isDirectory ? folderSize(path) : fileSize(path);
}

double DestinationSizeMeter::fraction(qint64 size, qint64 expectedSize)
{
    if (expectedSize < 1)
        return 0.0;
    return std::min(1.0, double(size) / double(expectedSize));
}

qint64 DestinationSizeMeter::fileSize(const QByteArray &native)
{
    struct stat info;
    if (lstat(native.constData(), &info) == 0)
        return qint64(info.st_size);
    if (errno != ENOENT)
        return 0;
    if (const std::optional<qint64> unnamed = InFlightFiles::sizeOf(native))
        return *unnamed;
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray temporary = native.left(slash + 1) + TemporaryName::forFile(native.mid(slash + 1));
    if (lstat(temporary.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return qint64(info.st_size);
}

qint64 DestinationSizeMeter::folderSize(const QByteArray &path)
{
    // Files a copy is still writing without a name are not in the listing; those it writes
    // under a hidden temporary name are, and count.
    TreeSize::Rules rules;
    rules.skipHidden = true;
    rules.countsHiddenFile = [](const QByteArray &name) { return TemporaryName::isTemporary(name); };
    return InFlightFiles::sizeInside(path) + TreeSize::below(path, rules).bytes;
}
