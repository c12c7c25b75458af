#pragma once

#include <QList>
#include <QUrl>

// The clipboard as the file operations see it: file URLs written for copy or cut, and the
// URLs found there later. Main thread only.
class ClipboardAccess
{
public:
    virtual ~ClipboardAccess() = default;
    // Clears the clipboard and puts urls on it, in order; a cut marks them as cut.
    virtual void writeURLs(const QList<QUrl> &urls, bool cut) = 0;
    // The URLs on the clipboard, in order (every URL, not only file URLs).
    virtual QList<QUrl> readURLs() const = 0;
};
