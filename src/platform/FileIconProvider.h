#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

// The desktop's icon for a path, as the file browser shows it: the theme icon of the entry's
// MIME type (by name only: no file contents are read to pick an icon), a folder icon for
// folders, and a generic document icon when the theme has nothing more specific. Main thread.
class FileIconProvider
{
public:
    // path: bytes, exactly as the file system names the entry.
    static QIcon iconForPath(const QByteArray &path);
    // The same icon from what a listing already knows (folder or not, MIME type name): no
    // file-system access, so views may call it while painting.
    static QIcon iconForType(bool isDirectory, const QString &mimeTypeName);
};
