#include "preferences/ui/WorkspaceSetEditorSheet.h"

#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesText.h"
#include "preferences/ui/WorkspaceEditorSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QString localized(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

} // namespace

void WorkspaceSetEditorSheet::reloadDraftForSelection(PreferencesStore &store)
{
    const std::optional<WorkspaceTreeSelection> selection = store.workspaceTreeSelection();
    if (!selection)
        return;
    switch (selection->kind) {
    case WorkspaceTreeSelection::Kind::workspace:
        store.setSelectedWorkspaceID(selection->id);
        store.loadEditingWorkspace();
        return;
    case WorkspaceTreeSelection::Kind::workspaceSet:
        store.setSelectedWorkspaceSetID(selection->id);
        store.loadEditingWorkspaceSet();
        return;
    case WorkspaceTreeSelection::Kind::workspaceInSet:
        store.loadEditingWorkspaceInSet(selection->setID, selection->workspaceID);
        return;
    }
}

WorkspaceSetEditorSheet::WorkspaceSetEditorSheet(PreferencesStore &store, QWidget *parent)
    : QWidget(parent),
      m_store(store)
{
    m_pages = new QStackedLayout(this);
    PreferencesStore *s = &m_store;
    m_workspaceEditor = new WorkspaceEditorSheet(
        m_store, [s] { s->saveEditingWorkspaceInSet(); }, [s] { reloadDraftForSelection(*s); }, this);
    m_pages->addWidget(m_workspaceEditor);

    m_setEditor = new QWidget(this);
    auto *layout = new QVBoxLayout(m_setEditor);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    m_setFields = new QWidget(m_setEditor);
    auto *fields = new QVBoxLayout(m_setFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(14);
    auto *heading = new QLabel(localized("window.workspaceSetEdit.title"), m_setFields);
    QFont headingFont = PreferencesText::scaledFont(heading->font(), 13);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    fields->addWidget(heading);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(PreferencesText::labelColumn(localized("workspace.setName"), 78, m_setFields));
    m_name = new QLineEdit(m_setFields);
    m_name->setAccessibleName(localized("workspace.setName"));
    nameRow->addWidget(m_name, 1);
    fields->addLayout(nameRow);
    layout->addWidget(m_setFields);
    layout->addStretch(1);
    m_buttons = new QWidget(m_setEditor);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_cancel = new QPushButton(localized("common.cancel"), m_buttons);
    m_save = new QPushButton(localized("common.save"), m_buttons);
    m_cancel->setAutoDefault(false);
    m_save->setAutoDefault(false);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background-color: #0a6cff; color: white; border-radius: 5px;"
                                         " padding: 4px 14px; } QPushButton:pressed { background-color: #0856c9; }"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addWidget(m_buttons);
    m_pages->addWidget(m_setEditor);

    connect(m_name, &QLineEdit::textEdited, &m_store, &PreferencesStore::renameEditingWorkspaceSet);
    connect(m_cancel, &QPushButton::clicked, this, [s] { reloadDraftForSelection(*s); });
    connect(m_save, &QPushButton::clicked, &m_store, &PreferencesStore::saveEditingWorkspaceSet);
    connect(&m_store, &PreferencesStore::editingWorkspaceChanged, this, &WorkspaceSetEditorSheet::refresh);
    connect(&m_store, &PreferencesStore::editingWorkspaceSetChanged, this, &WorkspaceSetEditorSheet::refresh);
    connect(&m_store, &PreferencesStore::selectedWorkspaceTreeItemIDChanged, this, &WorkspaceSetEditorSheet::refresh);
    refresh();
}

bool WorkspaceSetEditorSheet::showsWorkspaceEditor() const
{
    return m_pages->currentWidget() == m_workspaceEditor;
}

void WorkspaceSetEditorSheet::refresh()
{
    if (m_store.editingWorkspace()) {
        m_pages->setCurrentWidget(m_workspaceEditor);
        return;
    }
    m_pages->setCurrentWidget(m_setEditor);
    const std::optional<WorkspaceSetSnapshot> &draft = m_store.editingWorkspaceSet();
    m_setFields->setVisible(draft.has_value());
    if (draft && m_name->text() != draft->name)
        m_name->setText(draft->name);
    m_buttons->setVisible(m_store.hasPendingChanges());
}
