#include "sidebar/SidebarServices.h"

#include "fileops/FileOperationManager.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/SystemSound.h"
#include "platform/VolumeMonitor.h"
#include "sidebar/NetworkBrowserManager.h"
#include "sidebar/ServerPasswordDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>

SystemSidebarServices &SystemSidebarServices::shared()
{
    static SystemSidebarServices services;
    return services;
}

QList<VolumeInfo> SystemSidebarServices::mountedVolumes()
{
    return VolumeMonitor::shared().mountedVolumes();
}

void SystemSidebarServices::observeVolumes(QObject *context, std::function<void()> handler)
{
    QObject::connect(&VolumeMonitor::shared(), &VolumeMonitor::volumesDidChange, context, std::move(handler));
}

std::optional<bool> SystemSidebarServices::isEjectable(const QUrl &volume)
{
    return VolumeMonitor::shared().isEjectable(FilePath::fromUrl(volume));
}

void SystemSidebarServices::ejectOrUnmount(const QUrl &volume, QObject *context, std::function<void(bool)> completion)
{
    VolumeMonitor::shared().ejectOrUnmount(FilePath::fromUrl(volume), context,
                                           [completion](bool succeeded, const QString &) {
                                               if (!succeeded)
                                                   Log::warning(QStringLiteral("[Sidebar]"), QStringLiteral("eject failed"));
                                               completion(succeeded);
                                           });
}

void SystemSidebarServices::startBrowsingServers()
{
    NetworkBrowserManager::shared().startBrowsing();
}

QList<SidebarItemPtr> SystemSidebarServices::serverItems()
{
    return NetworkBrowserManager::shared().serverSidebarItems();
}

void SystemSidebarServices::connectToServer(const QUrl &server, QWidget *parent,
                                            std::function<void(const QUrl &)> onMounted)
{
    QPointer<QWidget> owner(parent);
    VolumeMonitor::shared().mountEnclosingVolume(
        server, parent,
        [owner](const VolumeMonitor::PasswordRequest &request,
                std::function<void(std::optional<VolumeMonitor::Credentials>)> reply) {
            ServerPasswordDialog::ask(owner, request, std::move(reply));
        },
        [onMounted, server](bool succeeded, const QByteArray &mountedPath, const QString &) {
            if (!succeeded) {
                Log::warning(QStringLiteral("[Sidebar]"), QStringLiteral("connect failed"),
                           {{QStringLiteral("scheme"), server.scheme()}});
                return;
            }
            if (!mountedPath.isEmpty())
                onMounted(FilePath::toUrl(mountedPath));
        });
}

bool SystemSidebarServices::confirmEmptyTrash(QWidget *parent)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText(L10n::text(QStringLiteral("sidebar.alert.emptyTrash.title")));
    box.setInformativeText(L10n::text(QStringLiteral("sidebar.alert.emptyTrash.message")));
    QPushButton *confirm =
        box.addButton(L10n::text(QStringLiteral("sidebar.alert.emptyTrash.confirm")), QMessageBox::AcceptRole);
    box.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton *>(confirm);
}

void SystemSidebarServices::showDisconnectFailed(QWidget *parent, const QString &volumeName)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText(L10n::text(QStringLiteral("sidebar.alert.disconnectFailed.title")));
    box.setInformativeText(L10n::format(QStringLiteral("sidebar.alert.disconnectFailed.messageFormat"), {volumeName}));
    box.addButton(L10n::text(QStringLiteral("common.ok")), QMessageBox::AcceptRole);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void SystemSidebarServices::playPoof()
{
    SystemSound::play(QStringLiteral("poof item off dock"));
}

void SystemSidebarServices::beep()
{
    QApplication::beep();
}

void SystemSidebarServices::deleteItemsPermanently(const QList<QUrl> &urls, std::function<void(bool)> completion)
{
    FileOperationManager::shared().deleteItemsPermanently(urls, std::move(completion));
}
