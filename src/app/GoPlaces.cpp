#include "app/GoPlaces.h"

#include "platform/FilePath.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

QString userFolder(QStandardPaths::StandardLocation location, const QString &fallbackName)
{
    const QString path = QStandardPaths::writableLocation(location);
    // Without a folder of that kind the location is the home folder itself; the place is
    // then the home folder's folder of that name.
    if (path.isEmpty() || QDir::cleanPath(path) == QDir::cleanPath(GoPlaces::homePath()))
        return GoPlaces::homePath() + QLatin1Char('/') + fallbackName;
    return path;
}

} // namespace

QString GoPlaces::homePath()
{
    return QDir::homePath();
}

std::optional<QUrl> GoPlaces::folderForAction(const QString &action)
{
    QString path;
    if (action == QLatin1String("goToStartupDisk:"))
        path = QStringLiteral("/");
    else if (action == QLatin1String("goToDocuments:"))
        path = userFolder(QStandardPaths::DocumentsLocation, QStringLiteral("Documents"));
    else if (action == QLatin1String("goToDesktop:"))
        path = userFolder(QStandardPaths::DesktopLocation, QStringLiteral("Desktop"));
    else if (action == QLatin1String("goToDownloads:"))
        path = userFolder(QStandardPaths::DownloadLocation, QStringLiteral("Downloads"));
    else if (action == QLatin1String("goToHome:"))
        path = homePath();
    else if (action == QLatin1String("goToComputer:") || action == QLatin1String("goToNetwork:"))
        path = Volumes::volumesFolderPath();
    else if (action == QLatin1String("goToApplications:"))
        path = QStringLiteral("/usr/share/applications");
    else
        return std::nullopt; // Recents, AirDrop, the cloud drive, Shared, Utilities
    return FilePath::toUrl(FilePath::standardized(QFile::encodeName(path)));
}
