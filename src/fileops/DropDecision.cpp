#include "fileops/DropDecision.h"

#include "fileops/DragVolumes.h"
#include "platform/FilePath.h"

#include <QFile>

#include <algorithm>

namespace DropDecision {

bool copyKeyHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier);
}

bool moveKeyHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ShiftModifier);
}

bool destinationInsideDraggedItem(const QList<QUrl> &draggedFiles, const QUrl &destination)
{
    const QByteArray target = FilePath::fromUrl(destination);
    return std::any_of(draggedFiles.cbegin(), draggedFiles.cend(), [&](const QUrl &item) {
        return FilePath::isSameOrInside(target, FilePath::fromUrl(item));
    });
}

bool allInDropZone(const QList<QUrl> &draggedFiles, const QString &dropZoneFolder)
{
    const QByteArray zone = QFile::encodeName(dropZoneFolder);
    return !draggedFiles.isEmpty() && std::all_of(draggedFiles.cbegin(), draggedFiles.cend(), [&](const QUrl &item) {
        return FilePath::isSameOrInside(FilePath::fromUrl(item), zone);
    });
}

Operation decide(const Input &input, DragVolumes &volumes, const QString &dropZoneFolder)
{
    if (input.draggedFiles.isEmpty())
        return input.canImport ? Operation::copy : Operation::none;
    if (destinationInsideDraggedItem(input.draggedFiles, input.destination))
        return Operation::none;
    const bool copyKey = copyKeyHeld(input.modifiers);
    const bool moveKey = moveKeyHeld(input.modifiers);
    if (input.dropZoneMode)
        return !copyKey && input.sourceIsOwnView ? Operation::move : Operation::copy;
    if (input.aliasAndDropZoneRules) {
        if (copyKey && moveKey)
            return Operation::alias;
        if (allInDropZone(input.draggedFiles, dropZoneFolder))
            return Operation::move;
    }
    if (volumes.allOnVolumeOf(input.draggedFiles, input.destination))
        return copyKey ? Operation::copy : Operation::move;
    return moveKey ? Operation::move : Operation::copy;
}

Qt::DropAction dropAction(Operation operation)
{
    switch (operation) {
    case Operation::copy:
        return Qt::CopyAction;
    case Operation::move:
        return Qt::MoveAction;
    case Operation::alias:
        return Qt::LinkAction;
    case Operation::none:
        break;
    }
    return Qt::IgnoreAction;
}

} // namespace DropDecision
