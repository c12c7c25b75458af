#pragma once

#include "archive/ArchivePasswordPrompter.h"

#include <QPointer>
#include <QWidget>

// Asks for archive passwords with PasswordDialog, modal over the given window.
class DialogPasswordPrompter : public ArchivePasswordPrompter
{
public:
    explicit DialogPasswordPrompter(QWidget *parent = nullptr) : m_parent(parent) {}

    std::optional<QString> promptForPassword(const QString &title, const QString &message,
                                             bool requireConfirmation) override;

private:
    QPointer<QWidget> m_parent;
};
