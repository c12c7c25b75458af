#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Paths inside pane snapshots are text, but a file name need not be UTF-8: a UTF-8 path is
// stored as it reads, any other one percent-encoded, and turned back into the same bytes here,
// so a tab on such a folder still finds it. Two paths are equal when their bytes are.
class PaneSnapshotPath
{
public:
    static QString text(const QByteArray &path);
    static QString ofUrl(const QUrl &url);
    static QByteArray bytes(const QString &text);
    // The standardised file URL of a stored path.
    static QUrl url(const QString &text);
};
