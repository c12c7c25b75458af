#pragma once

#include "browser/FileItem.h"

#include <QCollator>
#include <QString>

// The Finder-like name order: case-insensitive, runs of digits compared by value ("file2"
// before "file10"), by the rules of the current locale. One collator per thread, since a
// QCollator must not be shared between threads; sort keys are built once per item so a sort of
// many items stays cheap. Meant to run off the main thread.
class NaturalOrder
{
public:
    // This thread's collator.
    static QCollator &collator();

    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const QString &a, const QString &b);

    // Stable sort by name in natural order.
    static void sortByName(FileItemList &items);
    // Stable sort: navigable folders first, then by name in natural order; equal names keep
    // their order.
    static void sortFoldersFirst(FileItemList &items);
};
