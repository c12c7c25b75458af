#pragma once

#include <QDBusConnection>
#include <QList>
#include <QUrl>

// Asks the desktop's file manager to show items selected in their folders, through the
// freedesktop file-manager interface (org.freedesktop.FileManager1.ShowItems) on the session
// bus. The URIs travel as an argument list; nothing is run.
class FileManagerReveal
{
public:
    enum class Outcome {
        sent,          // the desktop's file manager was asked
        serviceIsOurs, // the interface is this program's own: show them in a window of ours
        noService,     // no bus, or nobody offers the interface
    };

    static Outcome showItems(const QList<QUrl> &urls, const QDBusConnection &bus = QDBusConnection::sessionBus());
};
