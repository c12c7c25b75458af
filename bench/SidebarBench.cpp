// vellumarch-bench sidebar: times a full rebuild of the sidebar (tree, model, outline) with 100
// favourites, 20 saved workspaces, 5 workspace sets of 4 workspaces and 10 mounted volumes, all
// stored in a private defaults file in a temporary folder, and prints the median and the worst
// of 30 rebuilds.
#include "BenchCommand.h"

#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SidebarServices.h"
#include "sidebar/SidebarViewController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

class BenchServices : public SidebarServices
{
public:
    QList<VolumeInfo> volumes;
    QList<VolumeInfo> mountedVolumes() override { return volumes; }
    void observeVolumes(QObject *, std::function<void()>) override {}
    std::optional<bool> isEjectable(const QUrl &) override { return false; }
    void ejectOrUnmount(const QUrl &, QObject *, std::function<void(bool)>) override {}
    void startBrowsingServers() override {}
    QList<SidebarItemPtr> serverItems() override { return {}; }
    void connectToServer(const QUrl &, QWidget *, std::function<void(const QUrl &)>) override {}
    bool confirmEmptyTrash(QWidget *) override { return false; }
    void showDisconnectFailed(QWidget *, const QString &) override {}
    void playPoof() override {}
    void beep() override {}
    void deleteItemsPermanently(const QList<QUrl> &, std::function<void(bool)>) override {}
};

WorkspaceSnapshot workspace(const QString &id, const QString &folder)
{
    WorkspaceSnapshot w;
    w.id = id;
    w.name = id;
    w.leftPane.directoryPath = folder;
    w.rightPane.directoryPath = folder;
    w.createdAt = QDateTime::currentDateTimeUtc();
    w.updatedAt = w.createdAt;
    return w;
}

int run(const QStringList &)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    Settings settings(defaults);
    WorkspaceLibrary library(defaults);
    FavoritesManager favorites(defaults);
    BenchServices services;
    for (int i = 0; i < 100; ++i) {
        const QString folder = dir.filePath(QStringLiteral("favourites/Folder %1").arg(i));
        QDir().mkpath(folder);
        favorites.addFavorites(QUrl::fromLocalFile(folder));
    }
    for (int i = 0; i < 20; ++i)
        library.addWorkspace(workspace(QStringLiteral("w%1").arg(i), dir.path()));
    for (int s = 0; s < 5; ++s) {
        WorkspaceSetSnapshot set{QStringLiteral("s%1").arg(s), QStringLiteral("Set %1").arg(s), {}, 0,
                                 QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()};
        for (int i = 0; i < 4; ++i)
            set.tabs.append(workspace(QStringLiteral("s%1w%2").arg(s).arg(i), dir.path()));
        library.addWorkspaceSet(set);
    }
    for (int i = 0; i < 10; ++i) {
        services.volumes.append({QStringLiteral("Volume %1").arg(i), QUrl::fromLocalFile(QStringLiteral("/media/bench/%1").arg(i)),
                                 i % 2 == 0, i % 5 == 0, i % 3 == 0});
    }
    SidebarViewController sidebar(
        SidebarViewController::Environment{&settings, &library, &favorites, &services, &Scheduler::system()}, nullptr);
    sidebar.resize(260, 900);
    sidebar.show();
    QList<double> times;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer timer;
        timer.start();
        sidebar.reloadSidebar();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("sidebar: full rebuild with 100 favourites, 20 workspaces, 5 sets, 10 volumes\n");
    std::printf("  median %.2f ms, worst %.2f ms (goal 30 ms)\n", times[times.size() / 2], times.last());
    return times[times.size() / 2] <= 30.0 ? 0 : 1;
}

const BenchCommand::Registration registration{
    {QStringLiteral("sidebar"), QStringLiteral("sidebar"), run, true}};

} // namespace
