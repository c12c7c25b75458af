#pragma once

#include <QString>
#include <QUrl>

// Turns the text typed into Go to Folder into a folder URL: a file URL as it stands, a path
// beginning with "/" or "~" with its tilde expanded, anything else relative to the folder the
// active pane shows; the result standardised lexically.
class GoToFolderResolver
{
public:
    // text is already trimmed; home is the user's home folder.
    static QUrl resolve(const QString &text, const QUrl &baseFolder, const QString &home);
    // The home folder of the named user, or empty when there is none.
    static QString homeOfUser(const QString &name);
};
