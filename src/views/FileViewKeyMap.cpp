#include "views/FileViewKeyMap.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

FileViewKeyMap::Command FileViewKeyMap::command(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Space:
        return Command::quickLook;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Command::enter;
    case Qt::Key_Down:
        return event.modifiers() & Qt::ControlModifier ? Command::openSelectedFolder : Command::none;
    case Qt::Key_Backspace:
        return event.modifiers() & Qt::ControlModifier ? Command::moveToTrash : Command::none;
    case Qt::Key_Delete:
        // The Linux desktops' key for it, beside the original Ctrl+Backspace.
        return hasSelectionModifiers(event.modifiers()) ? Command::none : Command::moveToTrash;
    case Qt::Key_Left:
        return Command::left;
    case Qt::Key_Right:
        return Command::right;
    default:
        return Command::none;
    }
}

bool FileViewKeyMap::isWindowCommandKey(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Paste))
        return true;
    const bool page = event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown;
    return page && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

std::optional<bool> FileViewKeyMap::edgeForKeyWithoutSelection(const QKeyEvent &event,
                                                               const QItemSelectionModel *selection)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !selection || selection->hasSelection())
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Down:
    case Qt::Key_Home:
        return true;
    case Qt::Key_Up:
    case Qt::Key_End:
        return false;
    default:
        return std::nullopt;
    }
}

bool FileViewKeyMap::hasSelectionModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool FileViewKeyMap::isRenameClick(const QMouseEvent &event, const QItemSelectionModel *selection, const QModelIndex &clicked)
{
    if (event.button() != Qt::LeftButton || !clicked.isValid() || hasSelectionModifiers(event.modifiers()) || !selection)
        return false;
    const QModelIndexList selected = selection->selectedRows();
    return selected.size() == 1 && selected.first().row() == clicked.row() && selected.first().parent() == clicked.parent();
}
