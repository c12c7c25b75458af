#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The questions and alerts of the application's commands. Each is a replaceable function so
// tests can script the answers; the defaults are dialogs. With a window they are window-modal
// and answer later (done runs once the user has chosen); without one they are modal and answer
// before they return.
struct AppPrompts
{
    enum class FullDiskAccessAnswer { openSettings = 1000, later = 1001, dontShowAgain = 1002 };

    // Go to Folder: done(true, text) for Go with the field's text, done(false, {}) otherwise.
    std::function<void(QWidget *window, const QString &initialText, const QStringList &recentPaths,
                       std::function<void(bool go, const QString &text)> done)>
        goToFolder;
    // Nothing exists at the typed path (already trimmed); done runs when the alert has closed.
    std::function<void(QWidget *window, const QString &typedText, std::function<void()> done)> goToFolderError;
    // The name of a new workspace set: done(true, text) for Save, done(false, {}) otherwise.
    std::function<void(QWidget *window, const QString &initialName, std::function<void(bool save, const QString &text)> done)>
        workspaceSetName;
    std::function<FullDiskAccessAnswer()> fullDiskAccess;

    static AppPrompts standard();
};
