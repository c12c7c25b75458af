#pragma once

#include <QObject>

class QAction;
class QWidget;

// Undo and Redo of file operations as the two widget shortcuts of one file view (widget
// shortcuts, so an open name editor keeps its own Ctrl+Z): titled after the undo manager's next
// action and enabled only when there is one. The actions belong to the view.
class FileUndoActions : public QObject
{
    Q_OBJECT
public:
    // With a log tag, every check of an action also prints a diagnostic line under that tag.
    explicit FileUndoActions(QWidget *view, const QString &logTag = QString());

    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }

    // Undo and redo of file operations; then every folder view reloads. Sent also when there is
    // nothing to undo: the action is disabled then, but a shortcut may still arrive.
    static void undo();
    static void redo();

    // Titles and enabled states of the two actions from the undo manager.
    void validate();

private:
    void validate(QAction *action);

    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QString m_logTag;
};
