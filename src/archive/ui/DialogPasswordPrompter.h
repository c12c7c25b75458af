#pragma once

#include "archive/ArchivePasswordPrompter.h"

#include <QPointer>
#include <QWidget>

// Asks for archive passwords with PasswordDialog and offers clean extraction in a warning
// alert, both modal over the given window.
class DialogPasswordPrompter : public ArchivePasswordPrompter
{
public:
    explicit DialogPasswordPrompter(QWidget *parent = nullptr) : m_parent(parent) {}

    std::optional<QString> promptForPassword(const QString &title, const QString &message,
                                             bool requireConfirmation) override;
    bool offerCleanExtraction(const QString &title, const QString &message) override;

private:
    QPointer<QWidget> m_parent;
};
