#pragma once

#include "commands/CopyPathFormat.h"
#include "platform/FileManagerReveal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// What the folder commands of a pane's menus reach outside the pane: the terminal, the desktop's
// file manager, the application's windows and the volumes. Tests replace them; anything left
// unset uses the system's.
struct FolderCommandServices
{
    // The full path of a program on the search path; empty when there is none.
    std::function<QString(const QString &program)> findExecutable;
    // Starts a program on its own with an argument list (never a shell) in a working folder.
    std::function<bool(const QString &program, const QStringList &arguments, const QString &workingDirectory)>
        startDetached;
    // Opens a folder with its default application (the terminal's stand-in when there is none).
    std::function<bool(const QUrl &folder)> openWithDefaultApplication;
    // Asks the desktop's file manager to show items selected in their folders, or (folders) to
    // open folders themselves.
    std::function<FileManagerReveal::Outcome(const QList<QUrl> &urls, bool folders)> revealInFileManager;
    // The application's windows; false when there is no application to ask. revealInOwnWindow
    // shows the items in a new window of ours (the desktop's file manager is this program).
    std::function<bool(const QUrl &folder)> openFolderInNewWindow;
    std::function<bool(const QList<QUrl> &urls)> revealInOwnWindow;
    // Volume names and mount points for the colon form of Copy Path.
    std::optional<CopyPathFormatter::Volumes> volumes;
};
