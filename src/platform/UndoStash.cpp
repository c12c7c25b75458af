#include "platform/UndoStash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// mkdir -p with private modes for every folder it creates.
bool makePrivatePath(const QString &path, QString *error)
{
    QString current;
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(current).constData(), 0700) != 0 && errno != EEXIST) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *error = QString::fromLocal8Bit(std::strerror(ENOTDIR));
        return false;
    }
    return true;
}

} // namespace

QString UndoStash::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Vellumarch/Undo Stash");
}

QString UndoStash::makeItemPath(const QString &name, QString *error)
{
    const QString folder = directory() + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!makePrivatePath(folder, error))
        return {};
    return folder + QLatin1Char('/') + name;
}

bool UndoStash::makeParentFolder(const QString &itemPath, QString *error)
{
    return makePrivatePath(QFileInfo(itemPath).path(), error);
}
