#pragma once

#include <QString>
#include <functional>
#include <optional>

class DropZoneManager;
class QWidget;

// Re-pointing an orphan of the drop zone to the folder it now belongs in, as the orphan warning
// and the pane's command do it: a folder chooser titled with the item's name, then the drop
// zone's re-pointing. A folder inside the drop zone is refused with a beep and changes nothing.
class OriginalLocationChooser
{
public:
    // Runs a folder chooser: the chosen folder's path, or none when cancelled.
    using Chooser = std::function<std::optional<QString>(QWidget *parent, const QString &message)>;

    // A folders-only file dialog with message as its title and "common.select" on its button.
    static std::optional<QString> chooseWithDialog(QWidget *parent, const QString &message);

    // Asks for fileName's folder (messageKey formatted with fileName; chooser none: the dialog)
    // and re-points its entry. True when it was re-pointed.
    static bool respecify(QWidget *parent, DropZoneManager &dropZone, const QString &fileName,
                          const QString &messageKey, const Chooser &chooser);
};
