#pragma once

#include <QByteArray>

// The names under which file operations write an item before it takes its final name: hidden
// (a leading dot), recognisably ours, and of one fixed length, so that they fit beside any name
// a folder can hold. Listings never show them.
class TemporaryName
{
public:
    // ".vellumarch-" + 32 hex digits + ".tmp" (a file whose data a copy is writing) or ".new" (a
    // complete item waiting to be swapped in by a replace)
    static constexpr int length = 48;
    // The hex digits a copy's names start with: the same for every name this process makes, and
    // unguessable, so that a record of the token proves which names a process wrote.
    static constexpr int tokenLength = 16;

    // The name a copy writes a file's data under before renaming it to finalName. The same
    // final name always gives the same temporary name in one process, so that the in-flight
    // measurement can find the bytes written so far.
    static QByteArray forFile(const QByteArray &finalName);
    // A fresh name, for when the name above is taken.
    static QByteArray unique();
    // A fresh name for an item a replace writes before swapping it in. Such an item may be the
    // user's only copy (a move puts it there), so it is never taken for a leftover.
    static QByteArray forStagedItem();

    // Either kind of name above.
    static bool isTemporary(const QByteArray &name);
    // Only the names a copy writes file data under: what a killed copy can leave behind.
    static bool isPartialFile(const QByteArray &name);
    // This process's token, in the names forFile() and unique() make.
    static const QByteArray &processToken();
    // The token a partial file's name carries.
    static QByteArray tokenOf(const QByteArray &partialFileName);

private:
    static QByteArray make(const QByteArray &digits, const char *suffix);
    static QByteArray randomDigits(int count);
};
