#include "preferences/ui/WorkspaceEditorWindowController.h"

#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/DialogFolderChooser.h"
#include "preferences/ui/MessageBoxWorkspacePrompter.h"
#include "preferences/ui/WorkspaceEditorWindowRootView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

WorkspaceEditorWindowController *WorkspaceEditorWindowController::create(const WorkspaceEditorMode &mode,
                                                                         Services services)
{
    auto *window = new QWidget(nullptr, Qt::Window);
    return new WorkspaceEditorWindowController(window, mode, services);
}

WorkspaceEditorWindowController *WorkspaceEditorWindowController::of(const QWidget *window)
{
    return window ? window->findChild<WorkspaceEditorWindowController *>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

WorkspaceEditorWindowController::WorkspaceEditorWindowController(QWidget *window, const WorkspaceEditorMode &mode,
                                                                 Services services)
    : QObject(window),
      m_window(window),
      m_messageBoxes(std::make_unique<MessageBoxWorkspacePrompter>()),
      m_folderChooser(std::make_unique<DialogFolderChooser>(window)),
      m_store(new PreferencesStore(nullptr, this))
{
    m_store->setFolderChooser(m_folderChooser.get());
    m_store->setPrompter(services.prompter ? services.prompter : m_messageBoxes.get());
    m_store->setWorkspaceOpener(services.opener);
    m_window->setObjectName(QStringLiteral("WorkspaceManagerWindow"));
    // A closed manager is done with: the next request makes a new one.
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->resize(defaultWidth, defaultHeight);
    m_window->setMinimumSize(minimumWidth, minimumHeight);
    selectForMode(mode);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rootView = new WorkspaceEditorWindowRootView(*m_store, services.alertPresenter, m_window);
    layout->addWidget(m_rootView);
    m_window->installEventFilter(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
}

WorkspaceEditorWindowController::~WorkspaceEditorWindowController()
{
    // The window deletes this controller before its widgets, which refer to the store.
    delete m_rootView;
    delete m_store;
}

void WorkspaceEditorWindowController::selectForMode(const WorkspaceEditorMode &mode)
{
    using Kind = WorkspaceEditorMode::Kind;
    const char *titleKey = mode.kind == Kind::workspaceSet ? "window.workspaceSetEdit.title"
                           : mode.kind == Kind::library    ? "window.workspaceManager.title"
                                                           : "window.workspaceEdit.title";
    m_window->setWindowTitle(L10n::text(QString::fromLatin1(titleKey)));
    std::optional<QString> identifier;
    switch (mode.kind) {
    case Kind::workspace:
        identifier = QStringLiteral("ws:") + mode.workspaceID;
        break;
    case Kind::workspaceSet:
        identifier = QStringLiteral("set:") + mode.setID;
        break;
    case Kind::workspaceInSet:
        identifier = QStringLiteral("setws:") + mode.setID + QLatin1Char('|') + mode.workspaceID;
        break;
    case Kind::library: {
        const QList<WorkspaceTreeNode> nodes = m_store->workspaceTreeNodes();
        if (!nodes.isEmpty())
            identifier = nodes.first().id;
        break;
    }
    }
    // A new store holds no draft, so nothing is asked here.
    m_store->setSelectedWorkspaceTreeItemID(identifier);
    m_store->syncSelectedWorkspaceIDs();
    if (identifier)
        m_store->loadEditingDraftForSelection();
}

bool WorkspaceEditorWindowController::windowShouldClose()
{
    return m_store->confirmPendingChanges(L10n::text(QStringLiteral("prefs.pending.action.close")));
}

bool WorkspaceEditorWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !windowShouldClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
