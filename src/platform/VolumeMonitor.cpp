// GIO before any Qt header: GLib's "signals" member names clash with Qt's keyword macros.
#include <gio/gio.h>

#include "platform/VolumeMonitor.h"

#include "platform/MountTable.h"

#include <QFileInfo>

namespace {

struct GFree
{
    void operator()(gchar *text) const { g_free(text); }
};

QByteArray pathOfRoot(GMount *mount)
{
    GFile *root = g_mount_get_root(mount);
    std::unique_ptr<gchar, GFree> path(root ? g_file_get_path(root) : nullptr);
    if (root)
        g_object_unref(root);
    return path ? QByteArray(path.get()) : QByteArray();
}

QString errorText(GError *error)
{
    return error ? QString::fromUtf8(error->message) : QString();
}

// One asynchronous request: the context it reports to and what it reports.
template <typename Fn>
struct Request
{
    QPointer<QObject> context;
    bool hasContext = false;
    Fn completion;

    bool isAlive() const { return !hasContext || context; }
};

using EjectRequest = Request<VolumeMonitor::Completion>;

void finishEject(GObject *source, GAsyncResult *result, gpointer data, bool ejected)
{
    std::unique_ptr<EjectRequest> request(static_cast<EjectRequest *>(data));
    GError *error = nullptr;
    const gboolean ok = ejected ? g_mount_eject_with_operation_finish(G_MOUNT(source), result, &error)
                                : g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &error);
    const QString text = errorText(error);
    if (error)
        g_error_free(error);
    if (request->isAlive() && request->completion)
        request->completion(ok, text);
}

struct MountRequest
{
    QPointer<QObject> context;
    bool hasContext = false;
    VolumeMonitor::PasswordQuestion askPassword;
    VolumeMonitor::MountCompletion completion;
    GMountOperation *operation = nullptr;
};

void askPassword(GMountOperation *operation, gchar *message, gchar *defaultUser, gchar *defaultDomain,
                 GAskPasswordFlags flags, gpointer data)
{
    auto *request = static_cast<MountRequest *>(data);
    if (!request->askPassword || (request->hasContext && !request->context)) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    VolumeMonitor::PasswordRequest question;
    question.message = QString::fromUtf8(message);
    question.defaultUser = QString::fromUtf8(defaultUser);
    question.defaultDomain = QString::fromUtf8(defaultDomain);
    question.needsUserName = flags & G_ASK_PASSWORD_NEED_USERNAME;
    question.needsDomain = flags & G_ASK_PASSWORD_NEED_DOMAIN;
    question.anonymousAllowed = flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED;
    g_object_ref(operation);
    request->askPassword(question, [operation](std::optional<VolumeMonitor::Credentials> answer) {
        if (!answer) {
            g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        } else {
            g_mount_operation_set_anonymous(operation, answer->anonymous);
            g_mount_operation_set_username(operation, answer->userName.toUtf8().constData());
            g_mount_operation_set_domain(operation, answer->domain.toUtf8().constData());
            QByteArray password = answer->password.toUtf8();
            g_mount_operation_set_password(operation, password.constData());
            password.fill('\0');
            g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
            g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
        }
        g_object_unref(operation);
    });
}

void finishMount(GObject *source, GAsyncResult *result, gpointer data)
{
    std::unique_ptr<MountRequest> request(static_cast<MountRequest *>(data));
    GError *error = nullptr;
    gboolean ok = g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error);
    if (!ok && error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED))
        ok = true;
    const QString text = ok ? QString() : errorText(error);
    if (error)
        g_error_free(error);
    QByteArray path;
    if (ok) {
        std::unique_ptr<gchar, GFree> local(g_file_get_path(G_FILE(source)));
        if (local)
            path = QByteArray(local.get());
    }
    if (request->operation)
        g_object_unref(request->operation);
    if ((!request->hasContext || request->context) && request->completion)
        request->completion(ok, path, text);
}

} // namespace

VolumeMonitor &VolumeMonitor::shared()
{
    static VolumeMonitor *monitor = new VolumeMonitor; // kept for the life of the process
    return *monitor;
}

VolumeMonitor::VolumeMonitor() = default;

VolumeMonitor::~VolumeMonitor()
{
    if (!m_monitor)
        return;
    for (unsigned long handler : m_handlers)
        g_signal_handler_disconnect(m_monitor, handler);
    g_object_unref(m_monitor);
}

void VolumeMonitor::startWatching()
{
    if (m_monitor)
        return;
    auto *monitor = g_volume_monitor_get();
    m_monitor = monitor;
    for (const char *signal : {"mount-added", "mount-removed", "mount-changed"}) {
        m_handlers.append(
            g_signal_connect(monitor, signal, G_CALLBACK(&VolumeMonitor::handleMountChange), this));
    }
    refresh();
}

void VolumeMonitor::handleMountChange(void *, void *, void *self)
{
    static_cast<VolumeMonitor *>(self)->refresh();
}

void VolumeMonitor::refresh()
{
    if (!m_monitor)
        return;
    QList<VolumeInfo> volumes;
    QHash<QByteArray, bool> ejectable;
    GList *mounts = g_volume_monitor_get_mounts(G_VOLUME_MONITOR(m_monitor));
    for (GList *node = mounts; node; node = node->next) {
        GMount *mount = G_MOUNT(node->data);
        const QByteArray path = pathOfRoot(mount);
        if (!g_mount_is_shadowed(mount) && !path.isEmpty() && path != "/") {
            VolumeInfo volume;
            std::unique_ptr<gchar, GFree> name(g_mount_get_name(mount));
            volume.name = name ? QString::fromUtf8(name.get()) : QString();
            if (volume.name.isEmpty())
                volume.name = QFileInfo(QString::fromUtf8(path)).fileName();
            volume.url = QUrl::fromLocalFile(QString::fromUtf8(path));
            if (GDrive *drive = g_mount_get_drive(mount)) {
                volume.isRemovable = g_drive_is_removable(drive) || g_drive_is_media_removable(drive);
                g_object_unref(drive);
            }
            volume.isEjectable = g_mount_can_eject(mount);
            volume.isNetwork = MountTable::isLocal(path) == std::optional<bool>(false);
            ejectable.insert(path, volume.isEjectable);
            volumes.append(volume);
        }
        g_object_unref(mount);
    }
    g_list_free(mounts);
    const bool changed = volumes.size() != m_volumes.size() || ejectable != m_ejectable
        || !std::equal(volumes.begin(), volumes.end(), m_volumes.begin(), [](const VolumeInfo &a, const VolumeInfo &b) {
               return a.name == b.name && a.url == b.url && a.isRemovable == b.isRemovable
                   && a.isNetwork == b.isNetwork;
           });
    m_volumes = volumes;
    m_ejectable = ejectable;
    if (changed)
        emit volumesDidChange();
}

std::optional<bool> VolumeMonitor::isEjectable(const QByteArray &rootPath) const
{
    const auto it = m_ejectable.constFind(rootPath);
    return it == m_ejectable.cend() ? std::nullopt : std::optional<bool>(*it);
}

void VolumeMonitor::ejectOrUnmount(const QByteArray &rootPath, QObject *context, Completion completion)
{
    startWatching();
    GMount *found = nullptr;
    GList *mounts = g_volume_monitor_get_mounts(G_VOLUME_MONITOR(m_monitor));
    for (GList *node = mounts; node; node = node->next) {
        GMount *mount = G_MOUNT(node->data);
        if (!found && pathOfRoot(mount) == rootPath)
            found = G_MOUNT(g_object_ref(mount));
        g_object_unref(mount);
    }
    g_list_free(mounts);
    if (!found) {
        if (completion)
            completion(false, QStringLiteral("no such mount"));
        return;
    }
    auto *request = new EjectRequest{context, context != nullptr, std::move(completion)};
    if (g_mount_can_eject(found)) {
        g_mount_eject_with_operation(
            found, G_MOUNT_UNMOUNT_NONE, nullptr, nullptr,
            [](GObject *source, GAsyncResult *result, gpointer data) { finishEject(source, result, data, true); },
            request);
    } else {
        g_mount_unmount_with_operation(
            found, G_MOUNT_UNMOUNT_NONE, nullptr, nullptr,
            [](GObject *source, GAsyncResult *result, gpointer data) { finishEject(source, result, data, false); },
            request);
    }
    g_object_unref(found);
}

void VolumeMonitor::mountEnclosingVolume(const QUrl &url, QObject *context, PasswordQuestion question,
                                         MountCompletion completion)
{
    GFile *file = g_file_new_for_uri(url.toString(QUrl::FullyEncoded).toUtf8().constData());
    auto *request = new MountRequest{context, context != nullptr, std::move(question), std::move(completion), nullptr};
    request->operation = g_mount_operation_new();
    g_signal_connect(request->operation, "ask-password", G_CALLBACK(askPassword), request);
    g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, request->operation, nullptr, finishMount, request);
    g_object_unref(file);
}
