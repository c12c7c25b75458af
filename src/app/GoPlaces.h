#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The folders of the Go menu's fixed places on this system. Documents, Desktop and Downloads
// are the user's folders of those kinds (their localised names from the desktop's user folder
// settings), else the home folder's "Documents", "Desktop" and "Downloads"; Computer and Network
// are the computer level; Applications is the desktop's application folder. Places this system
// has no folder for answer none.
class GoPlaces
{
public:
    // The folder of a Go command ("goToHome:"), or none.
    static std::optional<QUrl> folderForAction(const QString &action);
    static QString homePath();
};
