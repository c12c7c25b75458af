#include "app/ApplicationNotificationHost.h"

#include "app/AppDelegate.h"
#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesWindowController.h"
#include "window/VellumarchWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

ApplicationNotificationHost::ApplicationNotificationHost(AppDelegate &delegate)
    : m_delegate(delegate)
{
}

MainWindowController *ApplicationNotificationHost::controller(const QUuid &windowID) const
{
    for (MainWindowController *candidate : m_delegate.windowControllers()) {
        if (candidate->operationWindowID() == windowID)
            return candidate;
    }
    return nullptr;
}

bool ApplicationNotificationHost::isApplicationActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ApplicationNotificationHost::activateApplication()
{
    if (MainWindowController *active = m_delegate.activeMainWindowController())
        active->window()->activateWindow();
}

QList<QUuid> ApplicationNotificationHost::mainWindowIDs() const
{
    QList<QUuid> ids;
    for (MainWindowController *candidate : m_delegate.windowControllers())
        ids.append(candidate->operationWindowID());
    return ids;
}

std::optional<QUuid> ApplicationNotificationHost::keyMainWindowID() const
{
    for (MainWindowController *candidate : m_delegate.windowControllers()) {
        if (candidate->window() == QApplication::activeWindow())
            return candidate->operationWindowID();
    }
    return std::nullopt;
}

std::optional<QUuid> ApplicationNotificationHost::takeUnusedLaunchWindow()
{
    MainWindowController *window = m_delegate.takeUnusedLaunchWindow();
    return window ? std::optional<QUuid>(window->operationWindowID()) : std::nullopt;
}

QUuid ApplicationNotificationHost::openNewWindow()
{
    return m_delegate.openNewWindow(false)->operationWindowID();
}

void ApplicationNotificationHost::closeWindow(const QUuid &windowID)
{
    if (MainWindowController *window = controller(windowID))
        window->window()->close();
}

void ApplicationNotificationHost::bringWindowForward(const QUuid &windowID)
{
    MainWindowController *window = controller(windowID);
    if (!window)
        return;
    VellumarchWindow *shown = window->window();
    if (shown->isMinimized())
        shown->showNormal();
    shown->show();
    shown->raise();
    shown->activateWindow();
}

bool ApplicationNotificationHost::isProgressPopoverVisible(const QUuid &windowID) const
{
    MainWindowController *window = controller(windowID);
    return window && window->isProgressPopoverVisible();
}

void ApplicationNotificationHost::revealOperationResult(const QUuid &windowID, const QUuid &operationID, bool available)
{
    if (MainWindowController *window = controller(windowID))
        window->revealOperationResult(operationID, available);
}

void ApplicationNotificationHost::showNotificationPreferences()
{
    m_delegate.showPreferences();
    if (PreferencesWindowController *preferences = PreferencesWindowController::of(m_delegate.preferencesWindow()))
        preferences->store().setSelectedTab(PreferencesTab::notifications);
}

bool ApplicationNotificationHost::confirmNotificationIntroduction()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Information);
    box.setText(L10n::text(QStringLiteral("prefs.notifications.introduction.title")));
    box.setInformativeText(L10n::text(QStringLiteral("prefs.notifications.introduction.message")));
    QPushButton *enable = box.addButton(L10n::text(QStringLiteral("prefs.notifications.enable")), QMessageBox::AcceptRole);
    box.addButton(L10n::text(QStringLiteral("common.later")), QMessageBox::RejectRole);
    box.setDefaultButton(enable);
    box.exec();
    return box.clickedButton() == enable;
}
