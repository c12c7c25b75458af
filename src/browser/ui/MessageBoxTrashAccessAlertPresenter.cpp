#include "browser/ui/MessageBoxTrashAccessAlertPresenter.h"

#include <QMessageBox>
#include <QPushButton>

TrashAccessAlertPresenter::Answer MessageBoxTrashAccessAlertPresenter::runModal(const Alert &alert)
{
    QMessageBox box(m_parent.data());
    box.setIcon(QMessageBox::Warning);
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    QPushButton *openSettings = box.addButton(alert.firstButton, QMessageBox::AcceptRole);
    QPushButton *close = box.addButton(alert.secondButton, QMessageBox::RejectRole);
    box.setDefaultButton(openSettings);
    box.setEscapeButton(close);
    box.exec();
    return box.clickedButton() == openSettings ? Answer::openSettings : Answer::close;
}
