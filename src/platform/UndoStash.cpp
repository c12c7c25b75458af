#include "platform/UndoStash.h"

#include <QFile>
#include <QList>
#include <QStandardPaths>
#include <QUuid>
#include <cerrno>
#include <sys/stat.h>

namespace {

// mkdir -p with private modes for every folder it creates; path is absolute, in bytes.
int makePrivatePath(const QByteArray &path)
{
    QByteArray current;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        current += '/' + part;
        if (::mkdir(current.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

} // namespace

QString UndoStash::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Vellumarch/Undo Stash");
}

QByteArray UndoStash::makeItemPath(const QByteArray &name, int *errorNumber)
{
    const QByteArray folder = QFile::encodeName(directory()) + '/'
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    *errorNumber = makePrivatePath(folder);
    if (*errorNumber != 0)
        return {};
    return folder + '/' + name;
}

int UndoStash::makeParentFolder(const QByteArray &itemPath)
{
    QByteArray path = itemPath;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    return makePrivatePath(slash <= 0 ? QByteArray("/") : path.left(slash));
}
