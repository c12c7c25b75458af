#include "tags/TagNameChanges.h"
#include "tags/TagNames.h"

#include <gtest/gtest.h>

TEST(TagNameChangesTest, AddedAndRemovedIgnoreCase)
{
    struct Case
    {
        QStringList previous;
        QStringList edited;
        QStringList added;
        QStringList removed;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}, {}},
        {{"Work"}, {"work"}, {}, {}},
        {{"Work", "Home"}, {"Home", "Travel", "Art"}, {"Travel", "Art"}, {"Work"}},
        {{"B", "A"}, {}, {}, {"B", "A"}},
        {{}, {"Straße"}, {"Straße"}, {}},
        {{"ÄRGER"}, {"ärger"}, {}, {}},
    };
    for (const Case &c : cases) {
        const TagNameChanges changes = TagNameChanges::between(c.previous, c.edited);
        EXPECT_EQ(changes.added, c.added) << qPrintable(c.previous.join(",") + " -> " + c.edited.join(","));
        EXPECT_EQ(changes.removed, c.removed) << qPrintable(c.previous.join(",") + " -> " + c.edited.join(","));
        EXPECT_EQ(changes.isEmpty(), c.added.isEmpty() && c.removed.isEmpty());
    }
}

TEST(TagNameChangesTest, DeduplicateTrimsAndKeepsFirstWrittenForm)
{
    struct Case
    {
        QStringList names;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{" Red", "red", "", "\n", "Blue "}, {"Red", "Blue"}},
        {{"Two\nLines", "two\nlines"}, {"Two\nLines"}},
        {{"\t Work\u3000", "WORK"}, {"Work"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(deduplicateTagNames(c.names), c.expected) << qPrintable(c.names.join("|"));
}
