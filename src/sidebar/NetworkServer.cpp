#include "sidebar/NetworkServer.h"

#include <QStringList>

bool NetworkServer::isDnsName(const QString &host)
{
    QString name = host;
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty() || name.size() > 253)
        return false;
    for (const QString &label : name.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return false;
        for (QChar c : label) {
            if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))))
                return false;
        }
    }
    return true;
}

std::optional<QUrl> NetworkServer::url() const
{
    if (!isDnsName(hostName))
        return std::nullopt;
    QString scheme = QStringLiteral("smb");
    if (serviceType.contains(QLatin1String("smb")))
        scheme = QStringLiteral("smb");
    else if (serviceType.contains(QLatin1String("afp")))
        scheme = QStringLiteral("afp");
    else if (serviceType.contains(QLatin1String("nfs")))
        scheme = QStringLiteral("nfs");
    QUrl url;
    url.setScheme(scheme);
    url.setHost(hostName);
    url.setPath(QStringLiteral("/"));
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}
