#include "fileops/ui/MessageBoxDropImportAlert.h"

#include "platform/L10n.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace {

QWidget *sheetParent()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

void MessageBoxDropImportAlert::showImportFailedAlert()
{
    QWidget *parent = sheetParent();
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(L10n::text(QStringLiteral("fileOp.dropImport.failed.title")));
    box->setInformativeText(L10n::text(QStringLiteral("fileOp.dropImport.failed.message")));
    box->addButton(L10n::text(QStringLiteral("common.ok")), QMessageBox::AcceptRole);
    if (parent) {
        box->open(); // window-modal: a sheet on that window
        return;
    }
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

MessageBoxDropImportAlert &MessageBoxDropImportAlert::shared()
{
    static MessageBoxDropImportAlert presenter;
    return presenter;
}
