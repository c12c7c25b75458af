#include "fileops/DropStagingArea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

namespace {

const QLatin1String kFolderPrefix("vellumarch-drop-");

} // namespace

DropStagingArea::DropStagingArea(const QString &base) : m_base(base) {}

QString DropStagingArea::baseFolder() const
{
    if (!m_base.isEmpty())
        return m_base;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    return QDir::cleanPath(cache);
}

std::optional<QString> DropStagingArea::makeStagingDirectory() const
{
    const QString base = baseFolder();
    if (base.isEmpty())
        return std::nullopt;
    QByteArray templ = QFile::encodeName(base + QLatin1Char('/') + kFolderPrefix + QLatin1String("XXXXXX"));
    if (!::mkdtemp(templ.data()))
        return std::nullopt;
    return QFile::decodeName(templ);
}

bool DropStagingArea::owns(const QString &folder) const
{
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    const QString base = baseFolder();
    return !base.isEmpty() && info.path() == base && info.fileName().startsWith(kFolderPrefix);
}

void DropStagingArea::remove(const QString &folder) const
{
    if (folder.isEmpty() || !owns(folder))
        return;
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(QDir::cleanPath(folder)).toStdString(), error);
}

std::function<void()> DropStagingArea::removalAction(const QStringList &folders) const
{
    return [area = *this, folders] {
        for (const QString &folder : folders)
            area.remove(folder);
    };
}
