#pragma once

#include <QString>

// The list view's sort order: a column key and a direction. The keys the model knows are
// "name", "modificationDate", "size" and "kind"; any other key sorts by name.
struct SortDescriptor
{
    QString key;
    bool ascending = true;

    bool operator==(const SortDescriptor &) const = default;
};
