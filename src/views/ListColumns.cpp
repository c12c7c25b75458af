#include "views/ListColumns.h"

#include <array>

const ListColumn &ListColumn::of(Id id)
{
    static const std::array<ListColumn, 5> columns = {{
        {name, QStringLiteral("NameColumn"), QStringLiteral("list.column.name"), 250, 100,
         SortDescriptor{QStringLiteral("name"), true}},
        {dateModified, QStringLiteral("DateModifiedColumn"), QStringLiteral("list.column.dateModified"), 150, 80,
         SortDescriptor{QStringLiteral("modificationDate"), false}},
        {size, QStringLiteral("SizeColumn"), QStringLiteral("list.column.size"), 80, 50,
         SortDescriptor{QStringLiteral("size"), false}},
        {kind, QStringLiteral("KindColumn"), QStringLiteral("list.column.kind"), 100, 60,
         SortDescriptor{QStringLiteral("kind"), true}},
        {location, QStringLiteral("LocationColumn"), QStringLiteral("list.column.location"), 200, 100, std::nullopt},
    }};
    return columns[std::size_t(id)];
}
