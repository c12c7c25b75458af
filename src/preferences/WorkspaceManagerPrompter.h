#pragma once

#include <QString>
#include <QStringList>

// The modal questions and notices of the workspace manager. The widget layer shows a message
// box run application-modal with the buttons in the order given; tests answer by position.
class WorkspaceManagerPrompter
{
public:
    struct Question
    {
        QString message;
        QString informativeText;
        QStringList buttons; // in the order shown, the first is the default
        bool isInformational = false;
    };

    virtual ~WorkspaceManagerPrompter() = default;

    // The position of the button the user chose; -1 when the question was closed otherwise.
    virtual int ask(const Question &question) = 0;
};
