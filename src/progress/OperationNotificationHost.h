#pragma once

#include <QList>
#include <QUuid>
#include <optional>

// What the notification coordinator reaches of the application around it: its main windows
// (each known by its operation window id), new windows, the progress popover of a window, and
// the notifications page of the Preferences window. The application implements it; the
// coordinator does nothing with windows while no host is set.
class OperationNotificationHost
{
public:
    virtual ~OperationNotificationHost() = default;

    // Whether the application is the active one.
    virtual bool isApplicationActive() const = 0;
    // Brings the application forward.
    virtual void activateApplication() = 0;
    // The open main windows, in opening order.
    virtual QList<QUuid> mainWindowIDs() const = 0;
    // The main window that has the keyboard focus, if any.
    virtual std::optional<QUuid> keyMainWindowID() const = 0;
    // The window opened at launch while the user has not touched it, then forgotten in any case.
    virtual std::optional<QUuid> takeUnusedLaunchWindow() = 0;
    // Opens a main window (as when opening items from outside) and returns its id.
    virtual QUuid openNewWindow() = 0;
    virtual void closeWindow(const QUuid &windowID) = 0;
    // Shows the window, un-minimises it, makes it key and puts it in front.
    virtual void bringWindowForward(const QUuid &windowID) = 0;
    // The window's progress popover is shown and the window is visible and not minimised.
    virtual bool isProgressPopoverVisible(const QUuid &windowID) const = 0;
    // The window shows a finished operation: its folder, or its popover focused on it.
    virtual void revealOperationResult(const QUuid &windowID, const QUuid &operationID, bool available) = 0;
    // Opens Preferences on the notifications page.
    virtual void showNotificationPreferences() = 0;
    // The first-run introduction; true when the user chose to enable notifications.
    virtual bool confirmNotificationIntroduction() = 0;
};
