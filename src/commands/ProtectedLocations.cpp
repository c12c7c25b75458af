#include "commands/ProtectedLocations.h"

#include "platform/FilePath.h"

#include <QList>

namespace {

bool isSameOrInsideAny(const QByteArray &path, const QList<QByteArray> &folders)
{
    for (const QByteArray &folder : folders)
        if (FilePath::isSameOrInside(path, folder))
            return true;
    return false;
}

} // namespace

bool ProtectedLocations::isProtectedSystemLocation(const QByteArray &rawPath)
{
    static const QList<QByteArray> users{"/usr/local", "/opt", "/home", "/media", "/mnt", "/run/media", "/srv"};
    static const QList<QByteArray> system{"/bin", "/sbin", "/usr", "/etc", "/var", "/boot", "/proc", "/sys", "/dev", "/run"};
    const QByteArray path = FilePath::standardized(FilePath::absolute(rawPath));
    if (isSameOrInsideAny(path, users))
        return false;
    if (isSameOrInsideAny(path, system))
        return true;
    // /lib, /lib32, /lib64, /libx32 and the like: a top-level folder whose name begins with "lib".
    const int second = path.indexOf('/', 1);
    const QByteArray top = second < 0 ? path.mid(1) : path.mid(1, second - 1);
    return top.startsWith("lib");
}
