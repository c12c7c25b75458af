#include "preferences/ui/WorkspaceEditorSheet.h"

#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesText.h"
#include "preferences/ui/WheelNeedsFocus.h"
#include "preferences/ui/WorkspacePaneTabsEditorSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString localized(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

const InitialPaneTarget panes[] = {InitialPaneTarget::left, InitialPaneTarget::right, InitialPaneTarget::bottom};

} // namespace

WorkspaceEditorSheet::WorkspaceEditorSheet(PreferencesStore &store, std::function<void()> saveAction,
                                           std::function<void()> cancelAction, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_saveAction(std::move(saveAction)),
      m_cancelAction(std::move(cancelAction))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content = new QWidget(scroll);
    // Narrower than this, the rows scroll sideways rather than squeeze their controls away.
    m_content->setMinimumWidth(520);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(14);

    auto *heading = new QLabel(localized("window.workspaceEdit.title"), m_content);
    heading->setFont(PreferencesText::scaledFont(heading->font(), 13));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    content->addWidget(heading);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(PreferencesText::labelColumn(localized("common.name"), editorLabelWidth, m_content));
    m_name = new QLineEdit(m_content);
    m_name->setAccessibleName(localized("common.name"));
    nameRow->addWidget(m_name, 1);
    content->addLayout(nameRow);

    auto *layoutRow = new QHBoxLayout;
    layoutRow->setSpacing(8);
    layoutRow->addWidget(PreferencesText::labelColumn(localized("workspace.focus"), editorLabelWidth, m_content));
    m_activePane = new QComboBox(m_content);
    m_activePane->setAccessibleName(localized("workspace.focus"));
    layoutRow->addWidget(m_activePane);
    layoutRow->addStretch(1);
    m_threePane = new QCheckBox(localized("prefs.general.threePaneModeAscii"), m_content);
    layoutRow->addWidget(m_threePane);
    content->addLayout(layoutRow);

    for (int i = 0; i < 3; ++i) {
        m_sections[i] = new WorkspacePaneTabsEditorSection(m_content);
        content->addWidget(m_sections[i]);
    }
    content->addStretch(1);
    scroll->setWidget(m_content);
    WheelNeedsFocus::install(m_content);
    layout->addWidget(scroll, 1);

    m_footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(m_footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(0);
    footerLayout->addWidget(PreferencesText::separator(m_footer));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 10, 16, 10);
    buttons->addStretch(1);
    m_cancel = new QPushButton(localized("common.cancel"), m_footer);
    m_save = new QPushButton(localized("common.save"), m_footer);
    m_save->setDefault(false);
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background-color: #0a6cff; color: white; border-radius: 5px;"
                                         " padding: 4px 14px; } QPushButton:pressed { background-color: #0856c9; }"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    footerLayout->addLayout(buttons);
    layout->addWidget(m_footer);

    connect(m_name, &QLineEdit::textEdited, &m_store, &PreferencesStore::renameEditingWorkspace);
    connect(m_activePane, &QComboBox::activated, this, [this](int index) {
        m_store.setEditingActivePane(WorkspaceActivePane(m_activePane->itemData(index).toInt()));
    });
    connect(m_threePane, &QCheckBox::clicked, &m_store, &PreferencesStore::setEditingThreePaneMode);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> cancel = m_cancelAction)
            cancel();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> save = m_saveAction)
            save();
    });
    connect(&m_store, &PreferencesStore::editingWorkspaceChanged, this, &WorkspaceEditorSheet::refresh);
    connect(&m_store, &PreferencesStore::selectedWorkspaceTreeItemIDChanged, this, &WorkspaceEditorSheet::refresh);
    refresh();
}

void WorkspaceEditorSheet::refresh()
{
    m_footer->setVisible(m_store.hasPendingChanges());
    const std::optional<WorkspaceSnapshot> &draft = m_store.editingWorkspace();
    m_content->setVisible(draft.has_value());
    if (!draft)
        return;
    // What the sheet shows is the draft in normal form; the draft itself is not touched.
    WorkspaceSnapshot shown = *draft;
    shown.normalize();
    if (m_name->text() != shown.name)
        m_name->setText(shown.name);
    refreshActivePanePicker(shown.isThreePaneMode, int(shown.activePane));
    m_threePane->setChecked(shown.isThreePaneMode);
    refreshSections(shown);
}

void WorkspaceEditorSheet::refreshActivePanePicker(bool threePane, int activePane)
{
    const int choices = threePane ? 3 : 2;
    if (m_activePane->count() != choices) {
        m_activePane->clear();
        for (int i = 0; i < choices; ++i)
            m_activePane->addItem(title(panes[i]), i);
    }
    // A bottom pane with focus in two-pane mode matches no choice.
    m_activePane->setCurrentIndex(m_activePane->findData(activePane));
}

void WorkspaceEditorSheet::refreshSections(const WorkspaceSnapshot &shown)
{
    PreferencesStore *store = &m_store;
    for (int i = 0; i < 3; ++i) {
        const InitialPaneTarget pane = panes[i];
        WorkspacePaneTabsEditorSection::Configuration c;
        c.pane = pane;
        c.tabs = shown.tabsAt(WorkspaceActivePane(i)).value_or(WorkspaceSnapshot::PaneTabs());
        c.labelWidth = editorLabelWidth;
        c.showAddButton = pane != InitialPaneTarget::bottom || shown.isThreePaneMode;
        c.isEnabled = pane != InitialPaneTarget::bottom || shown.isThreePaneMode;
        c.canSelectDropZone = !m_store.otherEditingDropZonePane(pane)
                              || m_store.editingPaneMode(pane) == InitialPaneMode::dropZone;
        c.onModeChange = [store, pane](const QString &tabID, InitialPaneMode mode) {
            store->setEditingPaneMode(mode, pane, tabID);
        };
        c.onBrowse = [store, pane](const QString &tabID) { store->chooseEditingPaneFolder(pane, tabID); };
        c.onAdd = [store, pane] { store->addEditingPaneTab(pane); };
        c.onRemove = [store, pane](const QString &tabID) { store->removeEditingPaneTab(pane, tabID); };
        c.onMove = [store, pane](int source, int destination) { store->moveEditingPaneTab(pane, source, destination); };
        m_sections[i]->apply(std::move(c));
    }
}
