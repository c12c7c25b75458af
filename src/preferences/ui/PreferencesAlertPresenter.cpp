#include "preferences/ui/PreferencesAlertPresenter.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

class MessageBoxAlertPresenter final : public PreferencesAlertPresenter
{
public:
    void presentAlert(QWidget *parent, const QString &title, const QString &message,
                      const QString &buttonTitle) override
    {
        QMessageBox box(parent);
        box.setIcon(QMessageBox::Warning);
        box.setTextFormat(Qt::PlainText);
        box.setText(title);
        box.setInformativeText(message);
        QPushButton *ok = box.addButton(buttonTitle, QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.exec();
    }
};

} // namespace

PreferencesAlertPresenter &PreferencesAlertPresenter::messageBox()
{
    static MessageBoxAlertPresenter presenter;
    return presenter;
}
