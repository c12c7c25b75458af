#include "sidebar/SystemSidebarItems.h"

#include "model/Settings.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QStandardPaths>

namespace {

std::optional<QByteArray> standardLocation(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return std::nullopt;
    return FilePath::standardized(QFile::encodeName(path));
}

} // namespace

QString SystemSidebarItems::symbolName(SystemSidebarItemID id)
{
    switch (id) {
    case SystemSidebarItemID::desktop: return QStringLiteral("desktopcomputer");
    case SystemSidebarItemID::documents: return QStringLiteral("doc.text");
    case SystemSidebarItemID::downloads: return QStringLiteral("arrow.down.circle");
    case SystemSidebarItemID::pictures: return QStringLiteral("photo");
    case SystemSidebarItemID::music: return QStringLiteral("music.note");
    case SystemSidebarItemID::movies: return QStringLiteral("film");
    case SystemSidebarItemID::computer: return QStringLiteral("desktopcomputer");
    case SystemSidebarItemID::home: return QStringLiteral("house");
    case SystemSidebarItemID::applications: return QStringLiteral("app.badge");
    case SystemSidebarItemID::iCloudDrive: return QStringLiteral("icloud");
    case SystemSidebarItemID::trash: return QStringLiteral("trash");
    }
    return {};
}

QString SystemSidebarItems::titleKey(SystemSidebarItemID id)
{
    switch (id) {
    case SystemSidebarItemID::desktop: return QStringLiteral("menu.go.desktop");
    case SystemSidebarItemID::documents: return QStringLiteral("menu.go.documents");
    case SystemSidebarItemID::downloads: return QStringLiteral("menu.go.downloads");
    case SystemSidebarItemID::pictures: return QStringLiteral("sidebar.system.pictures");
    case SystemSidebarItemID::music: return QStringLiteral("sidebar.system.music");
    case SystemSidebarItemID::movies: return QStringLiteral("sidebar.system.movies");
    case SystemSidebarItemID::computer: return QStringLiteral("menu.go.computer");
    case SystemSidebarItemID::home: return QStringLiteral("menu.go.home");
    case SystemSidebarItemID::applications: return QStringLiteral("menu.go.applications");
    case SystemSidebarItemID::iCloudDrive: return {};
    case SystemSidebarItemID::trash: return QStringLiteral("sidebar.system.trash");
    }
    return {};
}

QString SystemSidebarItems::localizedTitle(SystemSidebarItemID id)
{
    if (id == SystemSidebarItemID::iCloudDrive)
        return QStringLiteral("iCloud Drive");
    return L10n::text(titleKey(id));
}

bool SystemSidebarItems::isFavoriteItem(SystemSidebarItemID id)
{
    return Settings::builtInFavoriteOrder().contains(id);
}

std::optional<QByteArray> SystemSidebarItems::folderPath(SystemSidebarItemID id)
{
    switch (id) {
    case SystemSidebarItemID::desktop: return standardLocation(QStandardPaths::DesktopLocation);
    case SystemSidebarItemID::documents: return standardLocation(QStandardPaths::DocumentsLocation);
    case SystemSidebarItemID::downloads: return standardLocation(QStandardPaths::DownloadLocation);
    case SystemSidebarItemID::pictures: return standardLocation(QStandardPaths::PicturesLocation);
    case SystemSidebarItemID::music: return standardLocation(QStandardPaths::MusicLocation);
    case SystemSidebarItemID::movies: return standardLocation(QStandardPaths::MoviesLocation);
    case SystemSidebarItemID::computer: return QFile::encodeName(Volumes::volumesFolderPath());
    case SystemSidebarItemID::home: return FilePath::standardized(QFile::encodeName(QDir::homePath()));
    case SystemSidebarItemID::applications: return QByteArrayLiteral("/usr/share/applications");
    case SystemSidebarItemID::iCloudDrive: return std::nullopt;
    case SystemSidebarItemID::trash: return QFile::encodeName(Trash::homeFilesFolder());
    }
    return std::nullopt;
}
