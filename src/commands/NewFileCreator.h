#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// Makes a new file with a given content in a folder, never touching anything that is there:
// the file is created exclusively (O_CREAT|O_EXCL|O_NOFOLLOW) at the first free name, a name
// taken meanwhile by someone else moves on to the next free one, and a file whose content could
// not be written completely is removed again (only the one it created). Reads and writes the
// disk on the calling thread.
class NewFileCreator
{
public:
    struct Result
    {
        std::optional<QUrl> url; // the file made
        QUrl attempted;          // the name tried last: the file's, or where it failed
        QString errorMessage;    // empty on success
    };

    // The extension as a template gives it, with blanks, line breaks and dots trimmed at both
    // ends (an extension of only those is none).
    static QString cleanedExtension(const QString &extension);
    // baseName, a dot and the cleaned extension (no dot when that is empty).
    static QString fileName(const QString &baseName, const QString &extension);

    // A file named fileName (or the first free numbered form of it) in folder, holding content.
    // A name that cannot name one item (a "/" or NUL in it, "." or "..") fails with its message.
    static Result create(const QUrl &folder, const QString &fileName, const QByteArray &content);

    // One try at exactly path: 0, or an errno (EEXIST when something is there already, which
    // is left as it was).
    static int createExclusive(const QByteArray &path, const QByteArray &content);
};
