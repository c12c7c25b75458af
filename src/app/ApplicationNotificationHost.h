#pragma once

#include "progress/OperationNotificationHost.h"

class AppDelegate;
class MainWindowController;

// What the notification coordinator reaches of the running application: the application
// delegate's main windows, each known by its operation window id.
class ApplicationNotificationHost : public OperationNotificationHost
{
public:
    explicit ApplicationNotificationHost(AppDelegate &delegate);

    bool isApplicationActive() const override;
    void activateApplication() override;
    QList<QUuid> mainWindowIDs() const override;
    std::optional<QUuid> keyMainWindowID() const override;
    std::optional<QUuid> takeUnusedLaunchWindow() override;
    QUuid openNewWindow() override;
    void closeWindow(const QUuid &windowID) override;
    void bringWindowForward(const QUuid &windowID) override;
    bool isProgressPopoverVisible(const QUuid &windowID) const override;
    void revealOperationResult(const QUuid &windowID, const QUuid &operationID, bool available) override;
    void showNotificationPreferences() override;
    bool confirmNotificationIntroduction() override;

private:
    MainWindowController *controller(const QUuid &windowID) const;

    AppDelegate &m_delegate;
};
