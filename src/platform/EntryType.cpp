#include "platform/EntryType.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <sys/stat.h>

namespace {

QString specialFileType(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("inode/fifo");
    if (S_ISSOCK(mode))
        return QStringLiteral("inode/socket");
    if (S_ISCHR(mode))
        return QStringLiteral("inode/chardevice");
    if (S_ISBLK(mode))
        return QStringLiteral("inode/blockdevice");
    return {};
}

} // namespace

QString EntryType::of(quint32 format, const QByteArray &name, bool isPackage)
{
    const mode_t mode = format;
    if (S_ISLNK(mode))
        return symlink();
    if (S_ISDIR(mode)) {
        if (isPackage) {
            const QString byName = ofFileName(name);
            if (byName != unknown())
                return byName;
        }
        return directory();
    }
    if (S_ISREG(mode))
        return ofFileName(name);
    return specialFileType(mode);
}

QString EntryType::ofFileName(const QByteArray &name)
{
    // The shared MIME database has no type for web location files (which drop import writes);
    // they are the same kind of thing as the Internet shortcuts it knows.
    if (name.toLower().endsWith(".webloc"))
        return QStringLiteral("application/x-mswinurl");
    static const QMimeDatabase database;
    return database.mimeTypeForFile(FilePath::displayText(name), QMimeDatabase::MatchExtension).name();
}

bool EntryType::hasPackageExtension(const QByteArray &name)
{
    static const QSet<QByteArray> extensions{"app",   "bundle", "framework",     "plugin", "kext",
                                             "xpc",   "appex",  "pkg", "photoslibrary", "rtfd"};
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return false;
    return extensions.contains(name.mid(dot + 1).toLower());
}

QString EntryType::kindText(const QString &type, bool isDirectory, bool isPackage, const QString &name)
{
    if (isDirectory && !isPackage)
        return L10n::text(QStringLiteral("file.type.folder"));
    // A package of a type the system does not name is a package, not a folder.
    if (isPackage && type == directory())
        return L10n::text(QStringLiteral("file.type.package"));
    const QString comment = QMimeDatabase().mimeTypeForName(type).comment();
    if (!comment.isEmpty())
        return comment;
    return QFileInfo(name).suffix().toUpper();
}
