#include "platform/UndoStash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUuid>
#include <cerrno>
#include <sys/stat.h>

namespace {

// mkdir -p with private modes for every folder it creates.
int makePrivatePath(const QString &path)
{
    QString current;
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(current).constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

} // namespace

QString UndoStash::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Vellumarch/Undo Stash");
}

QString UndoStash::makeItemPath(const QString &name, int *errorNumber)
{
    const QString folder = directory() + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    *errorNumber = makePrivatePath(folder);
    if (*errorNumber != 0)
        return {};
    return folder + QLatin1Char('/') + name;
}

int UndoStash::makeParentFolder(const QString &itemPath)
{
    return makePrivatePath(QFileInfo(itemPath).path());
}
