#pragma once

#include <QString>

class QWidget;

// Shows one modal notice with a single button. The pages show refused changes through it;
// tests answer it themselves.
class PreferencesAlertPresenter
{
public:
    virtual ~PreferencesAlertPresenter() = default;

    // Returns when the user dismissed the notice. title and message are plain text.
    virtual void presentAlert(QWidget *parent, const QString &title, const QString &message,
                              const QString &buttonTitle) = 0;

    // The presenter of the running application: a message box.
    static PreferencesAlertPresenter &messageBox();
};
