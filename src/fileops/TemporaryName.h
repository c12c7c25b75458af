#pragma once

#include <QByteArray>

// The names under which file operations write an item before it takes its final name: hidden
// (a leading dot), recognisably ours, and of one fixed length, so that they fit beside any name
// a folder can hold. Listings never show them.
class TemporaryName
{
public:
    // ".vellumarch-" + 16 hex digits + ".tmp"
    static constexpr int length = 32;

    // The name a copy writes a file's data under before renaming it to finalName. The same
    // final name always gives the same temporary name, so that the in-flight measurement can
    // find the bytes written so far.
    static QByteArray forFile(const QByteArray &finalName);
    // A fresh name, for when the name above is taken, and for items swapped in by a replace.
    static QByteArray unique();

    static bool isTemporary(const QByteArray &name);

private:
    static QByteArray make(const QByteArray &digits);
};
