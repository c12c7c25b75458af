#pragma once

#include <QCollator>
#include <QString>

// The Finder-like order of names: case-insensitive, runs of digits compared by value ("file2"
// before "file10"), by the rules of the current locale. One collator per thread, since a
// QCollator must not be shared between threads.
class NaturalTextOrder
{
public:
    // This thread's collator.
    static QCollator &collator();

    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const QString &a, const QString &b);
};
