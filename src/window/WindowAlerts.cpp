#include "window/WindowAlerts.h"

#include "platform/L10n.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
bool askCloseWindowWithTabs(QWidget *window, int tabCount)
{
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setText(L10n::text(QStringLiteral("alert.closeWindowWithTabs.title")));
    box.setInformativeText(
        L10n::format(QStringLiteral("alert.closeWindowWithTabs.messageFormat"), {QString::number(tabCount)}));
    QPushButton *confirm =
        box.addButton(L10n::text(QStringLiteral("alert.closeWindowWithTabs.confirm")), QMessageBox::AcceptRole);
    box.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(confirm);
    box.exec();
    return box.clickedButton() == confirm;
}

bool askQuit(QWidget *window)
{
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setText(L10n::text(QStringLiteral("alert.quitApp.title")));
    box.setInformativeText(L10n::text(QStringLiteral("alert.quitApp.message")));
    QPushButton *quit = box.addButton(L10n::text(QStringLiteral("common.quit")), QMessageBox::AcceptRole);
    box.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(quit);
    box.exec();
    return box.clickedButton() == quit;
}
} // namespace

WindowAlerts &WindowAlerts::shared()
{
    static WindowAlerts alerts;
    return alerts;
}

WindowAlerts::WindowAlerts()
{
    reset();
}

void WindowAlerts::reset()
{
    confirmCloseWindowWithTabs = askCloseWindowWithTabs;
    confirmQuit = askQuit;
}
