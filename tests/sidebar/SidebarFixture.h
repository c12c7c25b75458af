#pragma once

#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/UserDefaults.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarServices.h"
#include "sidebar/SidebarViewController.h"
#include "sidebar/SidebarViewControllerDelegate.h"
#include "sidebar/SidebarNotification.h"
#include "sidebar/SidebarTreeBuilder.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

// HOME lives as long as the test program, not a case: the standard folders and trashed files one
// case makes would show as rows in every later case. Cases start from and leave a home without them.
inline void removeStandardFoldersAndTrash()
{
    for (QStandardPaths::StandardLocation location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation,
          QStandardPaths::PicturesLocation, QStandardPaths::MusicLocation, QStandardPaths::MoviesLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && path != QDir::homePath())
            QDir(path).removeRecursively();
    }
    QDir trash(Trash::homeFilesFolder());
    for (const QFileInfo &entry : trash.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// The system as the sidebar sees it, recorded: volumes and servers the test sets, answers the
// test chooses.
class RecordingSidebarServices : public SidebarServices
{
public:
    QList<VolumeInfo> volumes;
    QHash<QUrl, bool> ejectable;
    QList<SidebarItemPtr> servers;
    bool ejectSucceeds = true;
    bool confirmAnswer = true;
    bool deleteSucceeds = true;

    QList<QUrl> ejected;
    QList<QUrl> connected;
    int confirmations = 0;
    QStringList disconnectFailures;
    int poofs = 0;
    int beeps = 0;
    QList<QList<QUrl>> deleted;
    int browsingStarts = 0;
    std::function<void()> volumeHandler;

    QList<VolumeInfo> mountedVolumes() override { return volumes; }
    void observeVolumes(QObject *, std::function<void()> handler) override { volumeHandler = std::move(handler); }
    std::optional<bool> isEjectable(const QUrl &volume) override
    {
        return ejectable.contains(volume) ? std::optional<bool>(ejectable.value(volume)) : std::nullopt;
    }
    void ejectOrUnmount(const QUrl &volume, QObject *, std::function<void(bool)> completion) override
    {
        ejected.append(volume);
        completion(ejectSucceeds);
    }
    void startBrowsingServers() override { ++browsingStarts; }
    QList<SidebarItemPtr> serverItems() override { return servers; }
    void connectToServer(const QUrl &server, QWidget *, std::function<void(const QUrl &)>) override
    {
        connected.append(server);
    }
    bool confirmEmptyTrash(QWidget *) override
    {
        ++confirmations;
        return confirmAnswer;
    }
    void showDisconnectFailed(QWidget *, const QString &name) override { disconnectFailures.append(name); }
    void playPoof() override { ++poofs; }
    void beep() override { ++beeps; }
    void deleteItemsPermanently(const QList<QUrl> &urls, std::function<void(bool)> completion) override
    {
        deleted.append(urls);
        completion(deleteSucceeds);
    }
};

class RecordingSidebarDelegate : public QObject, public SidebarViewControllerDelegate
{
public:
    QStringList calls;
    QList<QUrl> enclosing;
    QList<std::pair<QString, SidebarWorkspaceAction>> actions;

    void openSidebarItem(const SidebarItem &item) override { calls.append("open " + item.name); }
    void showEnclosingFolder(const QUrl &url) override { enclosing.append(url); }
    void openWorkspaceItem(const SidebarItem &item) override { calls.append("workspace " + item.name); }
    void performWorkspaceItemAction(const SidebarItem &item, SidebarWorkspaceAction action) override
    {
        actions.append({item.name, action});
        calls.append(QStringLiteral("action %1 %2").arg(item.name).arg(int(action)));
    }
};

class SidebarFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        removeStandardFoldersAndTrash();
        for (const QString &name : QStringList{"Desktop", "Documents", "Downloads"})
            QDir().mkpath(QDir::homePath() + "/" + name);
    }
    void TearDown() override
    {
        m_sidebar.reset();
        removeStandardFoldersAndTrash();
    }
    SidebarViewController &sidebar()
    {
        if (!m_sidebar) {
            m_sidebar = std::make_unique<SidebarViewController>(
                SidebarViewController::Environment{&settings, &library, &favorites, &services, &time}, nullptr);
            m_sidebar->setDelegate(&owner, &owner);
            m_sidebar->resize(260, 900);
            m_sidebar->show();
        }
        return *m_sidebar;
    }
    SidebarOutlineView &outline() { return *sidebar().outlineView(); }
    SidebarItemModel &model() { return *sidebar().model(); }
    SidebarItem *header(SidebarSection section) { return sidebar().topLevelHeader(section); }
    // The row of a section by its name.
    SidebarItem *row(SidebarSection section, const QString &name)
    {
        for (const SidebarItemPtr &child : header(section)->children) {
            if (child->name == name)
                return child.get();
            for (const SidebarItemPtr &grandchild : child->children) {
                if (grandchild->name == name)
                    return grandchild.get();
            }
        }
        return nullptr;
    }
    QModelIndex indexOf(const SidebarItem *item) { return model().indexOf(item); }
    QStringList headerNames()
    {
        QStringList names;
        for (const SidebarItemPtr &item : sidebar().items())
            names.append(item->name);
        return names;
    }
    QStringList childNames(SidebarSection section)
    {
        QStringList names;
        for (const SidebarItemPtr &child : header(section)->children)
            names.append(child->name);
        return names;
    }
    WorkspaceSnapshot workspace(const QString &id) const
    {
        WorkspaceSnapshot w;
        w.id = id;
        w.name = id;
        w.leftPane.directoryPath = QDir::homePath();
        w.rightPane.directoryPath = QDir::homePath();
        w.createdAt = time.now();
        w.updatedAt = time.now();
        return w;
    }
    void addSet(const QString &id, const QStringList &workspaces)
    {
        WorkspaceSetSnapshot set{id, id, {}, 0, time.now(), time.now()};
        for (const QString &w : workspaces)
            set.tabs.append(workspace(w));
        library.addWorkspaceSet(set);
    }
    QUrl favoriteFolder(const QString &name) { return QUrl::fromLocalFile(tree.folder("fav/" + name)); }

    TempTree tree;
    UserDefaults defaults{tree.path("defaults.plist")};
    Settings settings{defaults};
    FakeTime time;
    WorkspaceLibrary library{defaults, time};
    FavoritesManager favorites{defaults};
    RecordingSidebarServices services;
    RecordingSidebarDelegate owner;
    std::unique_ptr<SidebarViewController> m_sidebar;
};
