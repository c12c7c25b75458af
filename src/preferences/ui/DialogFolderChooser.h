#pragma once

#include "preferences/FolderChooser.h"

#include <QPointer>
#include <QWidget>

// Chooses a folder with the desktop's folder dialog, modal over the given window.
class DialogFolderChooser final : public FolderChooser
{
public:
    explicit DialogFolderChooser(QWidget *window = nullptr) : m_window(window) {}

    std::optional<QUrl> chooseFolder(const QString &message) override;

private:
    QPointer<QWidget> m_window;
};
