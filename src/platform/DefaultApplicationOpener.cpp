// GIO's headers must come before Qt's (Qt's "signals" macro breaks them).
#include <gio/gio.h>

#include "platform/DefaultApplicationOpener.h"

#include "browser/FilePath.h"

#include <QFile>
#include <QMimeDatabase>
#include <sys/stat.h>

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

DefaultApplicationOpener::DefaultApplicationOpener(Confirmation confirmOpeningProgram)
    : m_confirm(std::move(confirmOpeningProgram))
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
           || type.inherits(QStringLiteral("application/x-sharedlib"));
}

DefaultApplicationOpener::Result DefaultApplicationOpener::open(const QUrl &url) const
{
    const QByteArray path = FilePath::fromUrl(url);
    if (mayRunWhenOpened(path)) {
        const QString name = FilePath::displayText(FilePath::lastComponent(path));
        if (!m_confirm || !m_confirm(name))
            return Result::cancelled;
    }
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
