#pragma once

#include <QList>
#include <QUrl>
#include <functional>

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
    // Whether the clipboard still holds what writeURLs put there last: false before any write
    // and once another program has put something else there.
    virtual bool holdsOwnContents() const = 0;
    // handler runs on the main thread whenever the clipboard's contents change, by this program
    // or another; none: nobody is told.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};
