// The Go menu of AppDelegate: history, fixed places, recent folders and Go to Folder.

#include "app/AppDelegate.h"

#include "app/GoPlaces.h"
#include "app/GoToFolderResolver.h"
#include "app/RecentFolders.h"
#include "browser/BrowserViewModel.h"
#include "model/Settings.h"
#include "platform/FilePath.h"
#include "platform/Volumes.h"
#include "window/MainSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowPane.h"

#include <QAction>
#include <QFile>
#include <sys/stat.h>

namespace {

enum class Entry { none, folder, other };

Entry entryAt(const QUrl &url)
{
    struct stat info {};
    const QByteArray path = FilePath::fromUrl(url);
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return Entry::none;
    return S_ISDIR(info.st_mode) ? Entry::folder : Entry::other;
}

bool isComputerLevel(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url)) == QFile::encodeName(Volumes::volumesFolderPath());
}

} // namespace

void AppDelegate::goBack()
{
    if (MainWindowController *window = activeMainWindowController()) {
        window->activePaneForNavigation()->viewModel()->goBack();
        window->updateWindowTitle();
        window->refreshStatusBar();
    }
    recordActiveFolderAsRecent();
}

void AppDelegate::goForward()
{
    if (MainWindowController *window = activeMainWindowController()) {
        BrowserViewModel *model = window->activePaneForNavigation()->viewModel();
        if (model->canGoForward()) {
            model->setHistoryIndex(model->historyIndex() + 1);
            model->navigate(model->navigationHistory().at(model->historyIndex()), false);
        }
        window->updateWindowTitle();
        window->refreshStatusBar();
    }
    recordActiveFolderAsRecent();
}

void AppDelegate::goToPlace(const QString &action)
{
    if (const std::optional<QUrl> folder = GoPlaces::folderForAction(action))
        navigateActivePaneToFolder(*folder);
    else
        beep();
}

void AppDelegate::openRecentFolder(QAction *item)
{
    if (item && item->data().userType() == QMetaType::QUrl)
        navigateActivePaneToFolder(item->data().toUrl());
}

void AppDelegate::clearRecentFolders()
{
    Settings::shared().setRecentFolderPaths({});
}

void AppDelegate::navigateActivePaneToFolder(const QUrl &folder)
{
    // The computer level shows the mounted volumes even before their folder exists.
    if (entryAt(folder) != Entry::folder && !isComputerLevel(folder)) {
        beep();
        return;
    }
    if (MainWindowController *window = activeMainWindowController()) {
        window->activePaneForNavigation()->viewModel()->navigate(folder, true);
        window->updateWindowTitle();
        window->refreshStatusBar();
    }
    recordRecentFolder(folder);
}

void AppDelegate::recordRecentFolder(const QUrl &folder)
{
    if (entryAt(folder) != Entry::folder)
        return;
    Settings &settings = Settings::shared();
    settings.setRecentFolderPaths(RecentFolders::recording(settings.recentFolderPaths(), RecentFolders::standardizedPath(folder)));
}

void AppDelegate::recordActiveFolderAsRecent()
{
    MainWindowController *window = activeMainWindowController();
    if (!window)
        return;
    // The drop zone is never a recent folder.
    if (window->activePane()->isDropZoneMode())
        return;
    const QUrl folder = window->activeDirectoryURL();
    if (folder.isValid())
        recordRecentFolder(folder);
}

QString AppDelegate::displayPath(const QUrl &folder)
{
    return RecentFolders::displayPath(RecentFolders::standardizedPath(folder), GoPlaces::homePath());
}

void AppDelegate::showGoToFolderDialog(const QString &initialText)
{
    MainWindowController *window = activeMainWindowController();
    if (!window) {
        beep();
        return;
    }
    const QUrl base = window->activeDirectoryURL();
    QPointer<AppDelegate> self(this);
    prompts.goToFolder(window->window(), initialText, Settings::shared().recentFolderPaths(),
                       [self, base](bool go, const QString &text) {
                           if (self)
                               self->handleGoToFolderResponse(go, text, base);
                       });
}

void AppDelegate::handleGoToFolderResponse(bool go, const QString &text, const QUrl &baseFolder)
{
    if (!go)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        beep();
        return;
    }
    const QUrl resolved = GoToFolderResolver::resolve(trimmed, baseFolder, GoPlaces::homePath());
    switch (entryAt(resolved)) {
    case Entry::folder:
        navigateActivePaneToFolder(resolved);
        return;
    case Entry::other:
        navigateActivePaneToFolder(FilePath::toUrl(FilePath::parent(FilePath::fromUrl(resolved))));
        return;
    case Entry::none:
        break;
    }
    MainWindowController *window = activeMainWindowController();
    QPointer<AppDelegate> self(this);
    prompts.goToFolderError(window ? window->window() : nullptr, trimmed, [self, trimmed] {
        // The dialog opens again with the text, so it can be corrected.
        if (self)
            self->showGoToFolderDialog(trimmed);
    });
}
