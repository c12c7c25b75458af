#pragma once

#include <QString>

// Shows the Trash access alert and waits for the answer. The browser model stays free of
// widgets: the pane hands it a message-box presenter, tests hand it their own.
class TrashAccessAlertPresenter
{
public:
    enum class Answer { openSettings, close };

    struct Alert
    {
        QString messageText;
        QString informativeText;
        QString firstButton;  // open the settings
        QString secondButton; // close
    };

    virtual ~TrashAccessAlertPresenter() = default;

    // Runs the alert modally (warning style, the buttons in this order).
    virtual Answer runModal(const Alert &alert) = 0;
};
