#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

class QMenu;
class QWidget;

// Sharing files from the desktop: send them by e-mail (the desktop's mail program through
// xdg-email, each file attached) or copy them for pasting elsewhere.
class SharingServicePicker
{
public:
    // Starts a program detached with an argument list (never a shell); false when it could not.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;

    // The menu for urls; the caller owns it.
    static QMenu *makeMenu(const QList<QUrl> &urls, QWidget *parent);
    // The e-mail command's arguments for the files.
    static QStringList emailArguments(const QList<QUrl> &urls);
    static bool sendByEmail(const QList<QUrl> &urls);
    static void copyToClipboard(const QList<QUrl> &urls);

    // Replaces the launcher (tests); none puts back the standard one.
    static void setLauncher(Launcher launcher);
};
