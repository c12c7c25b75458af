#pragma once

#include "model/WorkspaceSnapshot.h"

#include <QWidget>
#include <functional>

class PreferencesStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkspacePaneTabsEditorSection;

// The editor of the store's workspace draft: its name, the pane that has focus, three-pane
// mode and the tabs of every pane. It edits only the draft; Save and Cancel (shown while the
// draft has unsaved changes) run the actions its owner hands in. The controls are refilled in
// place whenever the draft changes, so a field being typed in is never replaced.
class WorkspaceEditorSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int editorLabelWidth = 92;

    WorkspaceEditorSheet(PreferencesStore &store, std::function<void()> saveAction, std::function<void()> cancelAction,
                         QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QComboBox *activePanePicker() const { return m_activePane; }
    QCheckBox *threePaneSwitch() const { return m_threePane; }
    WorkspacePaneTabsEditorSection *section(int pane) const { return m_sections[pane]; }
    QWidget *footer() const { return m_footer; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    void refresh();

private:
    void refreshActivePanePicker(bool threePane, int activePane);
    void refreshSections(const WorkspaceSnapshot &shown);

    PreferencesStore &m_store;
    std::function<void()> m_saveAction;
    std::function<void()> m_cancelAction;
    QWidget *m_content;
    QLineEdit *m_name;
    QComboBox *m_activePane;
    QCheckBox *m_threePane;
    WorkspacePaneTabsEditorSection *m_sections[3];
    QWidget *m_footer;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
