#include "platform/BytePath.h"

#include <QDir>
#include <QFile>
#include <QList>

QByteArray BytePath::absolute(const QByteArray &path)
{
    const QByteArray whole = path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
    QList<QByteArray> parts;
    for (const QByteArray &part : whole.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return '/' + parts.join('/');
}

QByteArray BytePath::parent(const QByteArray &cleanPath)
{
    const qsizetype slash = cleanPath.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : cleanPath.left(slash);
}

QByteArray BytePath::name(const QByteArray &cleanPath)
{
    return cleanPath.mid(cleanPath.lastIndexOf('/') + 1);
}
