#include "browser/ListingRowChanges.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Runs = ListingRowChanges::Runs;

// Items of a folder that need not exist: only their paths (and kinds) count here. A name
// ending in "*" is an entry still being written.
FileItemList listing(const QStringList &names)
{
    FileItemList items;
    for (QString name : names) {
        const bool inProgress = name.endsWith(QLatin1Char('*'));
        name.remove(QLatin1Char('*'));
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/nonexistent-listing/") + name);
        items.append(inProgress ? FileItem::makeInProgressPlaceholder(url, false) : FileItem::make(url));
    }
    return items;
}

struct RowChangeCase
{
    const char *what;
    QStringList before;
    QStringList after;
    std::optional<std::pair<Runs, Runs>> expected; // removed, inserted
};

TEST(ListingRowChangesTest, FindsTheRunsThatLeaveAndComeOrRefusesANewOrder)
{
    const QList<RowChangeCase> cases = {
        {"the same entries", {"a", "b"}, {"a", "b"}, std::pair{Runs{}, Runs{}}},
        {"a run leaves in the middle", {"a", "b", "c", "d"}, {"a", "d"}, std::pair{Runs{{1, 2}}, Runs{}}},
        {"scattered rows leave", {"a", "b", "c", "d", "e"}, {"b", "d"}, std::pair{Runs{{0, 0}, {2, 2}, {4, 4}}, Runs{}}},
        {"everything leaves", {"a", "b"}, {}, std::pair{Runs{{0, 1}}, Runs{}}},
        {"rows come at both ends", {"b", "c"}, {"a", "b", "c", "d", "e"}, std::pair{Runs{}, Runs{{0, 0}, {3, 4}}}},
        {"one leaves where another comes", {"a", "b", "c"}, {"a", "x", "c"}, std::pair{Runs{{1, 1}}, Runs{{1, 1}}}},
        {"a file finishes being written", {"a", "b*", "c"}, {"a", "b", "c"}, std::pair{Runs{{1, 1}}, Runs{{1, 1}}}},
        {"two kept entries swap", {"a", "b", "c"}, {"b", "a", "c"}, std::nullopt},
        {"a kept entry moves while others leave", {"a", "b", "c", "d"}, {"d", "b"}, std::nullopt},
        {"an entry listed twice leaves once", {"a", "a", "b"}, {"a", "b"}, std::pair{Runs{{1, 1}}, Runs{}}},
        {"an entry listed twice cannot be kept twice", {"b", "a", "b"}, {"a", "b", "c"}, std::nullopt},
    };
    for (const RowChangeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ListingRowChanges> changes = ListingRowChanges::between(listing(c.before), listing(c.after));
        ASSERT_EQ(changes.has_value(), c.expected.has_value());
        if (!changes)
            continue;
        EXPECT_EQ(changes->removedRuns(), c.expected->first);
        EXPECT_EQ(changes->insertedRuns(), c.expected->second);
    }
}

} // namespace
