#pragma once

#include <QList>
#include <QUrl>

// What one run of an extension action works on: the selected items in the order the pane
// hands them over, and the folder the pane works in (the only input when nothing is selected).
struct ActionExecutionContext
{
    QList<QUrl> selectedURLs;
    QUrl currentFolderURL;

    // Order counts: the same URLs in another order are another context.
    bool operator==(const ActionExecutionContext &) const = default;
};
