#include "fileops/NameConflicts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The extension is the text after the last dot, unless that dot is the first character
// (".profile" has none) or the last one.
void splitName(const QString &name, QString *base, QString *extension)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1) {
        *base = name;
        extension->clear();
        return;
    }
    *base = name.left(dot);
    *extension = name.mid(dot + 1);
}

QString childPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

bool NameConflicts::occupied(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString NameConflicts::numberedName(const QString &name, int n)
{
    QString base, extension;
    splitName(name, &base, &extension);
    QString candidate = base + QLatin1Char(' ') + QString::number(n);
    if (!extension.isEmpty())
        candidate += QLatin1Char('.') + extension;
    return candidate;
}

QUrl NameConflicts::uniqueDestinationURL(const QUrl &url)
{
    const QString path = url.toLocalFile();
    if (!occupied(path))
        return url;
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.fileName();
    for (int n = 1;; ++n) {
        const QString candidate = childPath(folder, numberedName(name, n));
        if (!occupied(candidate))
            return QUrl::fromLocalFile(candidate);
    }
}

QList<ConflictInfo> NameConflicts::findConflicts(const QList<QUrl> &urls, const QUrl &destinationFolder)
{
    QList<ConflictInfo> conflicts;
    const QString folder = destinationFolder.toLocalFile();
    for (const QUrl &url : urls) {
        const QString source = QDir::cleanPath(url.toLocalFile());
        const QString candidate = childPath(folder, QFileInfo(source).fileName());
        if (!occupied(candidate))
            continue;
        struct stat info;
        const bool isDirectory = ::lstat(QFile::encodeName(source).constData(), &info) == 0 && S_ISDIR(info.st_mode);
        conflicts.append({url, QUrl::fromLocalFile(candidate), isDirectory});
    }
    return conflicts;
}
