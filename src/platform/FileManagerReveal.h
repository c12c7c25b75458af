#pragma once

#include <QDBusConnection>
#include <QList>
#include <QUrl>

// Asks the desktop's file manager to show items selected in their folders, through the
// freedesktop file-manager interface (org.freedesktop.FileManager1.ShowItems, or ShowFolders
// to open folders themselves) on the session bus. The URIs travel as an argument list; nothing
// is run, and no answer is waited for.
class FileManagerReveal
{
public:
    enum class Outcome {
        sent,          // the desktop's file manager was asked
        serviceIsOurs, // the interface is this program's own: show them in a window of ours
        noService,     // no bus, or nobody offers the interface
    };

    static Outcome showItems(const QList<QUrl> &urls, const QDBusConnection &bus = QDBusConnection::sessionBus());
    static Outcome showFolders(const QList<QUrl> &folders, const QDBusConnection &bus = QDBusConnection::sessionBus());

private:
    static Outcome call(const QString &method, const QList<QUrl> &urls, const QDBusConnection &bus);
};
