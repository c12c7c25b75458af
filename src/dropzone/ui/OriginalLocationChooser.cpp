#include "dropzone/ui/OriginalLocationChooser.h"

#include "dropzone/DropZoneManager.h"
#include "platform/L10n.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

std::optional<QString> OriginalLocationChooser::chooseWithDialog(QWidget *parent, const QString &message)
{
    QFileDialog dialog(parent, message);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, L10n::text(QStringLiteral("common.select")));
    dialog.setDirectory(QDir::homePath()); // not wherever the program happened to be started

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool OriginalLocationChooser::respecify(QWidget *parent, DropZoneManager &dropZone, const QString &fileName,
                                        const QString &messageKey, const Chooser &chooser)
{
    const QString message = L10n::format(messageKey, {fileName});
    const std::optional<QString> folder = chooser ? chooser(parent, message) : chooseWithDialog(parent, message);
    if (!folder || folder->isEmpty())
        return false;
    if (dropZone.respecifyOriginalLocation(fileName, *folder) == DropZoneManager::RespecifyOutcome::refused) {
        QApplication::beep();
        return false;
    }
    return true;
}
