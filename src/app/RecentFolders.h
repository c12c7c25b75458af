#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The rules of the recent-folders list: paths standardised lexically (no link resolved, no
// trailing slash), compared byte for byte (letter case counts), newest first, at most nine; and
// the short form a path shows in the menu.
class RecentFolders
{
public:
    static constexpr qsizetype limit = 9;

    // The standardised path of a folder URL.
    static QString standardizedPath(const QUrl &folder);
    // current with path moved (or put) in front, cut to the limit.
    static QStringList recording(const QStringList &current, const QString &path);
    // "~" for the home folder itself, "~/rest" inside it, the path unchanged elsewhere. Inside
    // means below a whole component: "/home/ann2" is not inside "/home/ann".
    static QString displayPath(const QString &path, const QString &home);
};
