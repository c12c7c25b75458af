#pragma once

#include "browser/SortDescriptor.h"

#include <QString>
#include <optional>

// The columns of the list view. The four fixed columns are the model's columns 0 to 3 in this
// order; the Location column, present only in search mode, is model column 4 and is shown second
// from the left.
struct ListColumn
{
    enum Id { name = 0, dateModified = 1, size = 2, kind = 3, location = 4 };

    Id id;
    QString identifier; // "NameColumn", ...
    QString titleKey;   // string-table key of the header title
    int width = 0;
    int minimumWidth = 0;
    // The key and the direction a first click on the header sorts by; none: not sortable.
    std::optional<SortDescriptor> sortPrototype;

    static const ListColumn &of(Id id);
    static constexpr int kFixedCount = 4;
};
