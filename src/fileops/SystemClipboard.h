#pragma once

#include "fileops/ClipboardAccess.h"

#include <QByteArray>
#include <QObject>

// The desktop clipboard (QClipboard): text/uri-list, plus x-special/gnome-copied-files for a
// cut so that other file managers see the items as cut. Each write also carries a private mark
// of its own, so that the clipboard is known as ours when a clipboard manager has taken it over
// with everything on it. Needs a QGuiApplication.
class SystemClipboard final : public ClipboardAccess
{
public:
    SystemClipboard();

    void writeURLs(const QList<QUrl> &urls, bool cut) override;
    QList<QUrl> readURLs() const override;
    bool holdsOwnContents() const override;
    void setChangeHandler(std::function<void()> handler) override;

    static bool isAvailable();

private:
    // The receiver of the clipboard's change signal: the connection ends with this object.
    QObject m_context;
    std::function<void()> m_changeHandler;
    // The mark of the last write; empty before the first.
    QByteArray m_mark;
    // Set while this object writes: the changes that the write itself makes are not reported one
    // by one (the clear before the new contents would look like a foreign clipboard).
    bool m_writing = false;
};
