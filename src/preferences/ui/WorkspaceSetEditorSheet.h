#pragma once

#include <QWidget>

class PreferencesStore;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class WorkspaceEditorSheet;

// The editor shown while the store holds a set draft: the set's name with Save and Cancel
// (while the name has unsaved changes), or, while a workspace of the set is selected, the
// workspace editor for that workspace, whose Save stores the workspace back into its set.
class WorkspaceSetEditorSheet : public QWidget
{
    Q_OBJECT
public:
    explicit WorkspaceSetEditorSheet(PreferencesStore &store, QWidget *parent = nullptr);

    // Reads the drafts of the selected row again from the library, dropping unsaved edits.
    static void reloadDraftForSelection(PreferencesStore &store);

    WorkspaceEditorSheet *workspaceEditor() const { return m_workspaceEditor; }
    bool showsWorkspaceEditor() const;
    QLineEdit *nameField() const { return m_name; }
    QWidget *buttonRow() const { return m_buttons; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    void refresh();

private:
    PreferencesStore &m_store;
    QStackedLayout *m_pages;
    WorkspaceEditorSheet *m_workspaceEditor;
    QWidget *m_setEditor;
    QWidget *m_setFields;
    QLineEdit *m_name;
    QWidget *m_buttons;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
