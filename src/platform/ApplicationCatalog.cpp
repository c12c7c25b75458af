// GIO's headers must come before Qt's (Qt's "signals" macro breaks them).
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/ApplicationCatalog.h"

#include "platform/FilePath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>

namespace {

template <typename T>
struct GRef
{
    T *ptr = nullptr;
    GRef() = default;
    explicit GRef(T *p) : ptr(p) {}
    GRef(const GRef &) = delete;
    GRef &operator=(const GRef &) = delete;
    ~GRef()
    {
        if (ptr)
            g_object_unref(ptr);
    }
};

std::optional<QUrl> urlOf(GAppInfo *info)
{
    if (!info || !G_IS_DESKTOP_APP_INFO(info))
        return std::nullopt;
    const char *file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
    if (!file)
        return std::nullopt;
    return FilePath::toUrl(QByteArray(file));
}

// Each list element is released; the applications that have a desktop entry are returned.
QList<QUrl> takeURLs(GList *list)
{
    QList<QUrl> urls;
    QSet<QUrl> seen;
    for (GList *node = list; node; node = node->next) {
        auto *info = static_cast<GAppInfo *>(node->data);
        if (const std::optional<QUrl> url = urlOf(info); url && !seen.contains(*url)) {
            seen.insert(*url);
            urls.append(*url);
        }
    }
    g_list_free_full(list, g_object_unref);
    return urls;
}

GDesktopAppInfo *appInfoFor(const QUrl &application)
{
    if (!application.isLocalFile())
        return nullptr;
    return g_desktop_app_info_new_from_filename(FilePath::fromUrl(application).constData());
}

class GioApplicationCatalog final : public ApplicationCatalog
{
public:
    QList<QUrl> applicationsForType(const QString &mimeType) const override
    {
        // Recommended ones first, then those that only say they can (the MIME-apps order).
        const QByteArray type = mimeType.toUtf8();
        QList<QUrl> urls = takeURLs(g_app_info_get_recommended_for_type(type.constData()));
        for (const QUrl &url : takeURLs(g_app_info_get_all_for_type(type.constData())))
            if (!urls.contains(url))
                urls.append(url);
        return urls;
    }

    std::optional<QUrl> defaultApplicationForType(const QString &mimeType) const override
    {
        GRef<GAppInfo> info(g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE));
        return urlOf(info.ptr);
    }

    QList<QUrl> allApplications() const override
    {
        GList *all = g_app_info_get_all();
        QList<QUrl> urls;
        for (GList *node = all; node; node = node->next) {
            auto *info = static_cast<GAppInfo *>(node->data);
            if (g_app_info_should_show(info))
                if (const std::optional<QUrl> url = urlOf(info))
                    urls.append(*url);
        }
        g_list_free_full(all, g_object_unref);
        return urls;
    }

    QString displayName(const QUrl &application) const override
    {
        GRef<GDesktopAppInfo> info(appInfoFor(application));
        if (info.ptr)
            if (const char *name = g_app_info_get_display_name(G_APP_INFO(info.ptr)))
                return QString::fromUtf8(name);
        return QFileInfo(application.path()).completeBaseName();
    }

    QIcon icon(const QUrl &application) const override
    {
        GRef<GDesktopAppInfo> info(appInfoFor(application));
        GIcon *icon = info.ptr ? g_app_info_get_icon(G_APP_INFO(info.ptr)) : nullptr; // not ours to release
        if (icon && G_IS_THEMED_ICON(icon)) {
            const gchar *const *names = g_themed_icon_get_names(G_THEMED_ICON(icon));
            for (int i = 0; names && names[i]; ++i)
                if (QIcon::hasThemeIcon(QString::fromUtf8(names[i])))
                    return QIcon::fromTheme(QString::fromUtf8(names[i]));
        } else if (icon && G_IS_FILE_ICON(icon)) {
            if (char *path = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon)))) {
                QIcon result(QFile::decodeName(path));
                g_free(path);
                return result;
            }
        }
        return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    }

    bool openURLs(const QList<QUrl> &urls, const QUrl &application) const override
    {
        GRef<GDesktopAppInfo> info(appInfoFor(application));
        if (!info.ptr)
            return false;
        // Files by their paths in bytes: a name that is not UTF-8 reaches the program unchanged.
        QList<GFile *> files;
        GList *list = nullptr;
        for (const QUrl &url : urls) {
            GFile *file = g_file_new_for_path(FilePath::fromUrl(url).constData());
            files.append(file);
            list = g_list_append(list, file);
        }
        GError *error = nullptr;
        const gboolean launched = g_app_info_launch(G_APP_INFO(info.ptr), list, nullptr, &error);
        if (error)
            g_error_free(error);
        g_list_free(list);
        for (GFile *file : files)
            g_object_unref(file);
        return launched;
    }
};

} // namespace

ApplicationCatalog &ApplicationCatalog::system()
{
    static GioApplicationCatalog catalog;
    return catalog;
}

QString ApplicationCatalog::mimeTypeOf(const QUrl &url)
{
    return QMimeDatabase().mimeTypeForFile(QFile::decodeName(FilePath::fromUrl(url)), QMimeDatabase::MatchDefault).name();
}

QList<QUrl> ApplicationCatalog::applicationsForURLs(const QList<QUrl> &urls) const
{
    if (urls.isEmpty())
        return {};
    QList<QUrl> candidates;
    QSet<QString> asked;
    for (const QUrl &url : urls) {
        const QString type = mimeTypeOf(url);
        if (asked.contains(type))
            continue;
        const QList<QUrl> openers = applicationsForType(type);
        if (asked.isEmpty()) {
            candidates = openers;
        } else {
            const QSet<QUrl> keep(openers.begin(), openers.end());
            candidates.removeIf([&](const QUrl &candidate) { return !keep.contains(candidate); });
        }
        asked.insert(type);
        if (candidates.isEmpty())
            break;
    }
    return candidates;
}

std::optional<QUrl> ApplicationCatalog::defaultApplicationForURL(const QUrl &url) const
{
    return defaultApplicationForType(mimeTypeOf(url));
}
