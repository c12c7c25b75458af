#include "views/FileUndoActions.h"

#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <QAction>
#include <QWidget>

namespace {

UndoManager &fileUndoManager()
{
    return FileOperationManager::shared().undoManager();
}

void printUndoLine(const QString &line)
{
    Log::plain(line);
}

QAction *makeUndoAction(QWidget *view, const char *key, const char *name, QKeySequence::StandardKey shortcut)
{
    auto *action = new QAction(L10n::text(QString::fromLatin1(key)), view);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(action);
    return action;
}

} // namespace

FileUndoActions::FileUndoActions(QWidget *view, const QString &logTag) : QObject(view), m_logTag(logTag)
{
    m_undoAction = makeUndoAction(view, "menu.undo", "undo:", QKeySequence::Undo);
    m_redoAction = makeUndoAction(view, "menu.redo", "redo:", QKeySequence::Redo);
    connect(m_undoAction, &QAction::triggered, this, [] { undo(); });
    connect(m_redoAction, &QAction::triggered, this, [] { redo(); });
    connect(&fileUndoManager(), &UndoManager::changed, this, qOverload<>(&FileUndoActions::validate));
    validate();
}

void FileUndoActions::undo()
{
    fileUndoManager().undo();
    NotificationCenter::shared().post(AppNotification::directoryChanged);
}

void FileUndoActions::redo()
{
    fileUndoManager().redo();
    NotificationCenter::shared().post(AppNotification::directoryChanged);
}

void FileUndoActions::validate()
{
    validate(m_undoAction);
    validate(m_redoAction);
}

void FileUndoActions::validate(QAction *action)
{
    UndoManager &undo = fileUndoManager();
    const bool isUndo = action == m_undoAction;
    const bool can = isUndo ? undo.canUndo() : undo.canRedo();
    if (!m_logTag.isEmpty()) {
        printUndoLine(QStringLiteral("[%1] validateMenuItem called for action: Optional(%2)").arg(m_logTag, action->objectName()));
        if (isUndo) {
            printUndoLine(QStringLiteral("[%1] validateMenuItem undo: canUndo=%2").arg(m_logTag, can ? "true" : "false"));
            FileOperationManager::shared().logUndoState();
        } else {
            printUndoLine(QStringLiteral("[%1] validateMenuItem redo: canRedo=%2").arg(m_logTag, can ? "true" : "false"));
        }
    }
    action->setEnabled(can);
    if (can)
        action->setText(L10n::format(isUndo ? QStringLiteral("menu.undo.withAction") : QStringLiteral("menu.redo.withAction"),
                                     {isUndo ? undo.undoActionName() : undo.redoActionName()}));
    else
        action->setText(L10n::text(isUndo ? QStringLiteral("menu.undo") : QStringLiteral("menu.redo")));
}
