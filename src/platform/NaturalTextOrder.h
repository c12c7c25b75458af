#pragma once

#include <QByteArray>
#include <QString>

// The Finder-like order of names: case-insensitive, runs of digits compared by value ("file2"
// before "file10"), by the rules of the current locale (English for a process started without a
// language). Each thread keeps its own collator, made when it first compares: a collator must not
// be shared between threads.
class NaturalTextOrder
{
public:
    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const QString &a, const QString &b);

    // Appends the sort key of text to keys and gives its length. Keys compared byte by byte as
    // unsigned values order their texts as compare() does (compareKeys); each ends in a zero byte
    // and holds no other. A sort of many names builds their keys into one buffer instead of
    // allocating a key per name.
    static qsizetype appendSortKey(const QString &text, QByteArray &keys);
    // Negative, zero or positive as the key a sorts before, with or after the key b.
    static int compareKeys(const char *a, qsizetype aLength, const char *b, qsizetype bLength);
};
