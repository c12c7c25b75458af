#pragma once

#include <QWidget>
#include <functional>
#include <optional>

// The questions the window layer asks. Each is a replaceable function, so tests can script the
// answers; the defaults are modal message boxes.
class WindowAlerts
{
public:
    static WindowAlerts &shared();

    // Closing a window with tabCount workspace tabs by its close button: true closes it.
    std::function<bool(QWidget *window, int tabCount)> confirmCloseWindowWithTabs;
    // Close Window on the last main window: true quits.
    std::function<bool(QWidget *window)> confirmQuit;

    // Asks for a name with the text field holding current; done receives the typed text, or
    // none when the user cancelled. As a sheet the question is modal to parent only and done may
    // run later; otherwise it runs before the call returns.
    std::function<void(QWidget *parent, const QString &title, const QString &current, bool sheet,
                       std::function<void(std::optional<QString>)> done)>
        promptName;
    // Tells that a workspace set holds nothing to open.
    std::function<void(QWidget *parent, const QString &setName)> showEmptyWorkspaceSet;

    // Asks before a saved workspace replaces the window's tab (or tabs); true goes ahead.
    // dontAskAgain receives the state of the alert's check box.
    std::function<bool(QWidget *parent, const QString &message, bool &dontAskAgain)> confirmWorkspaceReplacement;
    // Tells which stored folders of an opened workspace were replaced. As a sheet it is modal
    // to parent only and returns at once.
    std::function<void(QWidget *parent, const QString &informativeText, bool sheet)> showWorkspacePathReport;

    // Puts back the message boxes.
    void reset();

    // A typed name without the white space and line breaks around it; none when the question was
    // cancelled or nothing is left.
    static std::optional<QString> usableName(const std::optional<QString> &typed);

private:
    WindowAlerts();
};
