#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Asks the user for one folder, modally. The widget layer answers with a folder dialog; tests
// answer with what they want chosen.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;

    // message says what the folder is for (shown as the dialog's title). Nothing when the user
    // cancelled or the dialog gave no folder.
    virtual std::optional<QUrl> chooseFolder(const QString &message) = 0;
};
