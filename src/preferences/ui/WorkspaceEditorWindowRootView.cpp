#include "preferences/ui/WorkspaceEditorWindowRootView.h"

#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/SymbolIcon.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesAlertPresenter.h"
#include "preferences/ui/PreferencesText.h"
#include "preferences/ui/WorkspaceEditorSheet.h"
#include "preferences/ui/WorkspaceSetEditorSheet.h"
#include "preferences/ui/WorkspaceTreeList.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

QString localized(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

} // namespace

WorkspaceEditorWindowRootView::WorkspaceEditorWindowRootView(PreferencesStore &store,
                                                             PreferencesAlertPresenter *presenter, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_alerts(store, presenter ? *presenter : PreferencesAlertPresenter::messageBox(), this),
      m_sidebarAnimation(new QVariantAnimation(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(18, 18));
    m_toggleSidebar = m_toolbar->addAction(SymbolIcon::named(QStringLiteral("sidebar.left")), QString());
    m_toggleSidebar->setToolTip(localized("prefs.workspaceEditor.toggleSidebarHelp"));
    connect(m_toggleSidebar, &QAction::triggered, this, &WorkspaceEditorWindowRootView::toggleSidebar);
    layout->addWidget(m_toolbar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(makeSidebar());
    m_divider = new QFrame(this);
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    m_divider->setBackgroundRole(QPalette::Mid);
    body->addWidget(m_divider);

    m_detail = new QStackedWidget(this);
    PreferencesStore *s = &m_store;
    m_setEditor = new WorkspaceSetEditorSheet(m_store, m_detail);
    m_workspaceEditor = new WorkspaceEditorSheet(
        m_store, [s] { s->saveEditingWorkspace(); }, [s] { WorkspaceSetEditorSheet::reloadDraftForSelection(*s); },
        m_detail);
    m_prompt = new QLabel(localized("prefs.workspaceEditor.selectPrompt"), m_detail);
    m_prompt->setAlignment(Qt::AlignCenter);
    PreferencesText::setSecondary(m_prompt, true);
    m_detail->addWidget(m_setEditor);
    m_detail->addWidget(m_workspaceEditor);
    m_detail->addWidget(m_prompt);
    body->addWidget(m_detail, 1);
    layout->addLayout(body, 1);

    m_sidebarAnimation->setDuration(200);
    m_sidebarAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_sidebarAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setSidebarWidth(value.toInt()); });
    connect(m_sidebarAnimation, &QVariantAnimation::finished, this, &WorkspaceEditorWindowRootView::finishSidebarFold);

    connect(&m_store, &PreferencesStore::workspacesChanged, this, &WorkspaceEditorWindowRootView::refreshTree);
    connect(&m_store, &PreferencesStore::workspaceSetsChanged, this, &WorkspaceEditorWindowRootView::refreshTree);
    connect(&m_store, &PreferencesStore::selectedWorkspaceTreeItemIDChanged, this,
            &WorkspaceEditorWindowRootView::refreshTree);
    connect(&m_store, &PreferencesStore::selectedWorkspaceTreeItemIDChanged, this,
            &WorkspaceEditorWindowRootView::refreshButtons);
    connect(&m_store, &PreferencesStore::editingWorkspaceChanged, this, &WorkspaceEditorWindowRootView::refreshDetail);
    connect(&m_store, &PreferencesStore::editingWorkspaceSetChanged, this,
            &WorkspaceEditorWindowRootView::refreshDetail);
    refreshTree();
    refreshButtons();
    refreshDetail();
}

QWidget *WorkspaceEditorWindowRootView::makeSidebar()
{
    m_sidebar = new QWidget(this);
    m_sidebar->setFixedWidth(sidebarExpandedWidth);
    auto *layout = new QVBoxLayout(m_sidebar);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(PreferencesText::sectionTitle(localized("menu.workspace"), m_sidebar));
    m_tree = new WorkspaceTreeList(m_sidebar);
    m_tree->setAccessibleName(localized("menu.workspace")); // the title above it
    layout->addWidget(m_tree, 1);

    auto *buttons = new QHBoxLayout;
    m_open = new QPushButton(localized("common.open"), m_sidebar);
    m_duplicate = new QPushButton(m_sidebar);
    m_duplicate->setIcon(SymbolIcon::named(QStringLiteral("plus.rectangle.on.rectangle")));
    m_duplicate->setToolTip(localized("common.duplicate"));
    m_duplicate->setAccessibleName(localized("common.duplicate"));
    m_add = new QPushButton(QStringLiteral("+"), m_sidebar);
    auto *addMenu = new QMenu(m_add);
    addMenu->addAction(localized("menu.workspace"), &m_store, &PreferencesStore::createWorkspace);
    addMenu->addAction(localized("workspace.set"), &m_store, &PreferencesStore::createWorkspaceSet);
    m_add->setMenu(addMenu);
    m_remove = new QPushButton(QStringLiteral("\u2212"), m_sidebar);
    for (QPushButton *button : {m_open, m_duplicate, m_add, m_remove})
        button->setAutoDefault(false);
    m_duplicate->setFixedWidth(36);
    m_add->setFixedWidth(48);
    m_remove->setFixedWidth(36);
    buttons->addWidget(m_open);
    buttons->addStretch(1);
    buttons->addWidget(m_duplicate);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    layout->addLayout(buttons);

    connect(m_open, &QPushButton::clicked, &m_store, &PreferencesStore::openSelectedWorkspaceItem);
    connect(m_duplicate, &QPushButton::clicked, &m_store, &PreferencesStore::duplicateSelectedItem);
    connect(m_remove, &QPushButton::clicked, &m_store, &PreferencesStore::deleteSelectedItem);
    return m_sidebar;
}

void WorkspaceEditorWindowRootView::refreshTree()
{
    PreferencesStore *store = &m_store;
    WorkspaceTreeList::Callbacks callbacks;
    callbacks.writeSelection = [this, store](const std::optional<QString> &id) {
        store->selectWorkspaceTreeItem(id);
        // A refused change leaves the store as it was: the tree shows its row again.
        refreshTree();
    };
    // A double-click only selects.
    callbacks.onActivateSelection = [] {};
    callbacks.onMoveWorkspace = [store](qint64 from, qint64 to) {
        WorkspaceLibrary::shared().moveWorkspace(from, to);
        store->reload();
    };
    callbacks.onMoveWorkspaceSet = [store](qint64 from, qint64 to) {
        WorkspaceLibrary::shared().moveWorkspaceSet(from, to);
        store->reload();
    };
    callbacks.onMoveWorkspaceToSet = [store](const QString &workspaceID, const QString &setID,
                                             std::optional<qint64> position) {
        store->moveWorkspaceIntoSet(workspaceID, setID, position);
    };
    callbacks.onExtractWorkspaceFromSet = [store](const QString &setID, const QString &workspaceID,
                                                  std::optional<qint64> position) {
        store->moveWorkspaceOutOfSet(setID, workspaceID, position);
    };
    callbacks.onMoveWorkspaceBetweenSets = [store](const QString &sourceSetID, const QString &workspaceID,
                                                   const QString &destinationSetID, std::optional<qint64> position) {
        WorkspaceLibrary::shared().moveWorkspaceBetweenSets(sourceSetID, workspaceID, destinationSetID, position);
        store->setSelectedWorkspaceTreeItemID(QStringLiteral("set:") + destinationSetID);
        store->syncSelectedWorkspaceIDs();
        store->reload();
    };
    m_tree->update(m_store.workspaceTreeNodes(), m_store.selectedWorkspaceTreeItemID(), std::move(callbacks));
}

void WorkspaceEditorWindowRootView::refreshButtons()
{
    const bool selected = m_store.selectedWorkspaceTreeItemID().has_value();
    m_open->setEnabled(selected);
    m_duplicate->setEnabled(selected);
    m_remove->setEnabled(selected);
}

void WorkspaceEditorWindowRootView::refreshDetail()
{
    // A workspace of a set fills both drafts; the set editor then shows the workspace editor.
    if (m_store.editingWorkspaceSet())
        m_detail->setCurrentWidget(m_setEditor);
    else if (m_store.editingWorkspace())
        m_detail->setCurrentWidget(m_workspaceEditor);
    else
        m_detail->setCurrentWidget(m_prompt);
}

void WorkspaceEditorWindowRootView::setSidebarAnimationDuration(int milliseconds)
{
    m_sidebarAnimation->setDuration(milliseconds);
}

void WorkspaceEditorWindowRootView::setSidebarWidth(int width)
{
    m_sidebar->setFixedWidth(width);
    const qreal opacity = qreal(width) / sidebarExpandedWidth;
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_sidebar->graphicsEffect()))
        effect->setOpacity(opacity);
    m_divider->setVisible(width > 0);
}

void WorkspaceEditorWindowRootView::toggleSidebar()
{
    m_isSidebarVisible = !m_isSidebarVisible;
    m_sidebarAnimation->stop();
    if (m_isSidebarVisible)
        m_sidebar->setVisible(true);
    // Hidden, the sidebar takes no clicks even while it fades.
    m_sidebar->setAttribute(Qt::WA_TransparentForMouseEvents, !m_isSidebarVisible);
    if (m_sidebarAnimation->duration() <= 0) {
        finishSidebarFold();
        return;
    }
    // The fade exists only while the sidebar moves: a lasting effect would paint the tree
    // through an offscreen copy and leave stale rows behind.
    m_sidebar->setGraphicsEffect(new QGraphicsOpacityEffect(m_sidebar));
    m_sidebarAnimation->setStartValue(m_sidebar->width());
    m_sidebarAnimation->setEndValue(m_isSidebarVisible ? sidebarExpandedWidth : 0);
    m_sidebarAnimation->start();
}

void WorkspaceEditorWindowRootView::finishSidebarFold()
{
    setSidebarWidth(m_isSidebarVisible ? sidebarExpandedWidth : 0);
    m_sidebar->setGraphicsEffect(nullptr);
    m_sidebar->setVisible(m_isSidebarVisible);
}
