#pragma once

#include <QUrl>

class QMenu;

// What a path bar reports to its pane.
class PathBarViewDelegate
{
public:
    virtual ~PathBarViewDelegate() = default;

    // The user clicked the button of that folder.
    virtual void pathBarDidSelectURL(const QUrl &folder) = 0;
    // The context menu of that folder's button, asked for when the button is made; the button
    // takes it over. Null for none.
    virtual QMenu *makePathBarFolderMenu(const QUrl &folder) = 0;
};
