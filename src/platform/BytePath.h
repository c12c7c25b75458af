#pragma once

#include <QByteArray>

// The few path steps the platform layer needs, on bytes: a name that is not UTF-8 keeps its
// exact bytes and so still reaches the file system (a QString would turn it into U+FFFD).
class BytePath
{
public:
    // The absolute, lexically cleaned form ("." and ".." resolved, no repeated or trailing
    // slashes); a relative path is taken from the working folder. Links are not looked at.
    static QByteArray absolute(const QByteArray &path);
    // The folder part of a cleaned absolute path ("/" for "/x" and for "/").
    static QByteArray parent(const QByteArray &cleanPath);
    // The last component of a cleaned absolute path (empty for "/").
    static QByteArray name(const QByteArray &cleanPath);
};
