// GIO's headers must come before Qt's (Qt's "signals" macro breaks them).
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/DefaultApplicationOpener.h"

#include "platform/FilePath.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename T>
struct GObjectRef
{
    T *ptr = nullptr;
    ~GObjectRef()
    {
        if (ptr)
            g_object_unref(ptr);
    }
};

} // namespace

DefaultApplicationOpener::DefaultApplicationOpener(Confirmation confirmOpeningProgram, Launcher launcher)
    : m_confirm(std::move(confirmOpeningProgram)), m_launcher(std::move(launcher))
{
}

bool DefaultApplicationOpener::mayRunWhenOpened(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        return true;
    if (path.endsWith(".desktop"))
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QFile::decodeName(path), QMimeDatabase::MatchExtension);
    return type.inherits(QStringLiteral("application/x-desktop"))
           || type.inherits(QStringLiteral("application/x-executable"))
           || type.inherits(QStringLiteral("application/x-sharedlib"))
           || type.inherits(QStringLiteral("application/x-shellscript"));
}

DefaultApplicationOpener::Result DefaultApplicationOpener::launchProgram(const QByteArray &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QFile::decodeName(path), QMimeDatabase::MatchExtension);
    if (path.endsWith(".desktop") || type.inherits(QStringLiteral("application/x-desktop"))) {
        GObjectRef<GDesktopAppInfo> entry{g_desktop_app_info_new_from_filename(path.constData())};
        if (!entry.ptr)
            return Result::failed;
        GError *error = nullptr;
        const gboolean launched = g_app_info_launch(G_APP_INFO(entry.ptr), nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        return launched ? Result::opened : Result::failed;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.constData(), X_OK) != 0)
        return Result::failed;
    // The program itself, in its own folder, with no arguments: nothing becomes shell text.
    const QString program = QFile::decodeName(path);
    return QProcess::startDetached(program, {}, QFile::decodeName(FilePath::parent(path))) ? Result::opened
                                                                                          : Result::failed;
}

DefaultApplicationOpener::Result DefaultApplicationOpener::open(const QUrl &url) const
{
    const QByteArray path = FilePath::fromUrl(url);
    if (mayRunWhenOpened(path)) {
        const QString name = FilePath::displayText(FilePath::lastComponent(path));
        if (!m_confirm || !m_confirm(name))
            return Result::cancelled;
        return m_launcher ? m_launcher(url, true) : launchProgram(path);
    }
    if (m_launcher)
        return m_launcher(url, false);
    const QString typeName =
        QMimeDatabase().mimeTypeForFile(QFile::decodeName(path), QMimeDatabase::MatchDefault).name();
    GObjectRef<GAppInfo> app{g_app_info_get_default_for_type(typeName.toUtf8().constData(), FALSE)};
    if (!app.ptr)
        return Result::noApplication;
    GObjectRef<GFile> file{g_file_new_for_path(path.constData())};
    GList *files = g_list_append(nullptr, file.ptr);
    GError *error = nullptr;
    const gboolean launched = g_app_info_launch(app.ptr, files, nullptr, &error);
    g_list_free(files);
    if (error)
        g_error_free(error);
    return launched ? Result::opened : Result::failed;
}
