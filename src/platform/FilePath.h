#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// File-system paths as the kernel sees them: bytes, not text. A file name that is not valid
// UTF-8 keeps its exact bytes through every conversion here, so it can still be opened,
// moved or watched (a round trip through QString would turn it into U+FFFD and lose it).
// URLs carry such bytes percent-encoded.
class FilePath
{
public:
    // The path of a file URL as bytes (percent-decoding done on bytes).
    static QByteArray fromUrl(const QUrl &url);
    // The file URL of a byte path; invalid UTF-8 stays percent-encoded inside the URL.
    static QUrl toUrl(const QByteArray &path);

    // Lexical standardisation: "." and ".." components resolved, repeated and trailing
    // slashes removed ("/" stays "/"). Symbolic links are not looked at.
    static QByteArray standardized(const QByteArray &path);
    // Whether standardized(path) is path itself.
    static bool isStandard(const QByteArray &path);
    static QUrl standardizedUrl(const QUrl &url);

    // True when path is folder itself or lies below it, compared by whole components
    // (".../DropZone2" is not inside ".../DropZone"). Both are standardised first.
    static bool isSameOrInside(const QByteArray &path, const QByteArray &folder);
    static bool isSameOrInside(const QString &path, const QString &folder);

    // The folder part of a standardised path ("/" for "/x" and for "/").
    static QByteArray parent(const QByteArray &path);
    // The last component of a path without trailing slashes; empty for "/" and "".
    static QByteArray lastComponent(const QByteArray &path);
    static QByteArray join(const QByteArray &folder, const QByteArray &name);

    // Text for showing a path or name: exact for UTF-8, U+FFFD for bytes that are not.
    static QString displayText(const QByteArray &bytes);
    // Text that stands for the bytes one to one, for comparing and keying only (never a path to
    // open): the decoded text with "%" written "%25" when the bytes are valid UTF-8, else the
    // percent-encoded form, so two different byte strings never give the same text.
    static QString comparableText(const QByteArray &bytes);
    // The standardised absolute form of a path (a relative one is taken from the working folder).
    static QByteArray absolute(const QByteArray &path);
    // The path with every symbolic link resolved (realpath); empty when it cannot be resolved.
    static QByteArray resolved(const QByteArray &path);
    static bool isValidUtf8(const QByteArray &bytes);
};
