#include "preferences/ui/MessageBoxWorkspacePrompter.h"

#include <QList>
#include <QMessageBox>
#include <QPushButton>

int MessageBoxWorkspacePrompter::ask(const Question &question)
{
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(question.isInformational ? QMessageBox::Information : QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(question.message);
    box.setInformativeText(question.informativeText);
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < question.buttons.size(); ++i) {
        // Roles only place the buttons; the answer is the position in the question's order.
        const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                                             : i == question.buttons.size() - 1 && i > 0 ? QMessageBox::RejectRole
                                                                                         : QMessageBox::DestructiveRole;
        buttons.append(box.addButton(question.buttons.at(i), role));
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(static_cast<QPushButton *>(buttons.first()));
    if (buttons.size() > 1)
        box.setEscapeButton(buttons.last());
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}
