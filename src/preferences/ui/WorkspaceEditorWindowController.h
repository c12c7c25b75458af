#pragma once

#include "model/WorkspaceEditorMode.h"

#include <QObject>
#include <memory>

class DialogFolderChooser;
class MessageBoxWorkspacePrompter;
class PreferencesAlertPresenter;
class PreferencesStore;
class WorkspaceEditorWindowRootView;
class WorkspaceManagerPrompter;
class WorkspaceOpener;

// The workspace manager window and its own store, opened on one workspace, set, workspace of a
// set, or the whole library. The window owns its controller (and so the store). Closing the
// window asks first about an unsaved draft; a cancel keeps it open. The application makes a new
// manager for every request and drops the previous one without asking (hiding a window sends
// no close request).
class WorkspaceEditorWindowController : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 860;
    static constexpr int defaultHeight = 400;
    static constexpr int minimumWidth = 680;
    static constexpr int minimumHeight = 200;

    struct Services
    {
        WorkspaceOpener *opener = nullptr;              // none: Open does nothing
        WorkspaceManagerPrompter *prompter = nullptr;    // none: message boxes
        PreferencesAlertPresenter *alertPresenter = nullptr; // none: message boxes
    };

    // Makes the window and its controller; the caller keeps the window.
    static WorkspaceEditorWindowController *create(const WorkspaceEditorMode &mode, Services services);
    static WorkspaceEditorWindowController *create(const WorkspaceEditorMode &mode) { return create(mode, Services()); }
    // The controller of a window made by create(); none for any other window.
    static WorkspaceEditorWindowController *of(const QWidget *window);

    ~WorkspaceEditorWindowController() override;

    PreferencesStore &store() const { return *m_store; }
    QWidget *window() const { return m_window; }
    WorkspaceEditorWindowRootView *rootView() const { return m_rootView; }

    // Whether the window may close: asks about an unsaved draft.
    bool windowShouldClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkspaceEditorWindowController(QWidget *window, const WorkspaceEditorMode &mode, Services services);
    void selectForMode(const WorkspaceEditorMode &mode);

    QWidget *m_window;
    std::unique_ptr<MessageBoxWorkspacePrompter> m_messageBoxes;
    std::unique_ptr<DialogFolderChooser> m_folderChooser;
    PreferencesStore *m_store;
    WorkspaceEditorWindowRootView *m_rootView = nullptr;
};
