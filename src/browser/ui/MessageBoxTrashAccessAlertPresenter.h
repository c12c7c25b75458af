#pragma once

#include "browser/TrashAccessAlertPresenter.h"

#include <QPointer>
#include <QWidget>

// The Trash access alert as a warning message box over the pane's window.
class MessageBoxTrashAccessAlertPresenter final : public TrashAccessAlertPresenter
{
public:
    explicit MessageBoxTrashAccessAlertPresenter(QWidget *parent = nullptr) : m_parent(parent) {}

    Answer runModal(const Alert &alert) override;

private:
    QPointer<QWidget> m_parent;
};
