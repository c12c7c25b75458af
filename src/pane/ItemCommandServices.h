#pragma once

#include "platform/DefaultApplicationOpener.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class ApplicationCatalog;
class QMenu;
class QWidget;

// What the item commands of a pane reach outside the pane: the installed applications, the
// questions and panels they show, the windows they open and the beep. Tests replace them;
// anything left unset uses the system's.
struct ItemCommandServices
{
    // The installed applications and the files they open.
    ApplicationCatalog *applications = nullptr;
    // Starts a file after the program question was answered (program: it can run by itself and
    // the person said yes); none: GIO and the program itself.
    std::function<DefaultApplicationOpener::Result(const QUrl &url, bool program)> launchFile;
    // Asks whether count items are to be deleted for good; true deletes. None: a message box.
    std::function<bool(int count)> confirmPermanentDelete;
    // Lets the person pick an application (the message names one of the items) and answers
    // later with its desktop entry, or none when cancelled. None: the chooser as a sheet.
    std::function<void(QWidget *window, const QString &message, std::function<void(std::optional<QUrl>)> done)>
        chooseApplication;
    // Shows the share menu for urls at a point of the screen; none: the sharing menu.
    std::function<void(const QList<QUrl> &urls, const QPoint &globalPosition)> showShareMenu;
    // Opens Get Info windows; none: the file info windows.
    std::function<void(const QList<QUrl> &urls, bool summary)> showInfoWindows;
    // Pops a menu up at a point of the screen (the pane keeps the menu); none: QMenu::popup.
    std::function<void(QMenu &menu, const QPoint &globalPosition)> popUpMenu;
    // The system beep; none: QApplication::beep.
    std::function<void()> beep;
};
