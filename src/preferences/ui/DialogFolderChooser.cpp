#include "preferences/ui/DialogFolderChooser.h"

#include <QFileDialog>

std::optional<QUrl> DialogFolderChooser::chooseFolder(const QString &message)
{
    QFileDialog dialog(m_window, message);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> urls = dialog.selectedUrls();
    if (urls.isEmpty())
        return std::nullopt;
    return urls.first();
}
