#include "browser/RefreshedRows.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

// A refresh usually hands an entry read anew the path bytes of the item it replaces; a path
// copied instead (an entry read by name) must be found all the same.
enum class Path { shared, copied };

struct Reading
{
    QChar entry; // a, b, c or d
    bool readAnew;
    Path path;
};

struct Case
{
    const char *what;
    QList<Reading> after; // before is always a, b, c
    bool isRefresh;
    QList<int> newRowOfOldRow; // empty: the order stayed
    QList<int> changedRows;
};

FileItemPtr itemAt(const QByteArray &path)
{
    return std::make_shared<FileItem>(path, FileItem::Attributes{});
}

class RefreshedRowsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(RefreshedRowsTest, FindsWhereEveryEntryWent)
{
    const Case &c = GetParam();
    FileItemList before;
    for (const char name : {'a', 'b', 'c'})
        before.append(itemAt(QByteArray("/folder/") + name));
    FileItemList after;
    for (const Reading &reading : c.after) {
        const qsizetype old = reading.entry.toLatin1() - 'a';
        const QByteArray path = old < before.size() ? before[old]->path() : QByteArray("/folder/d");
        if (!reading.readAnew)
            after.append(before[old]);
        else
            after.append(itemAt(reading.path == Path::shared ? path : QByteArray(path.constData(), path.size())));
    }

    const std::optional<RefreshedRows> rows = RefreshedRows::between(before, after);

    ASSERT_EQ(rows.has_value(), c.isRefresh) << c.what;
    if (!rows)
        return;
    EXPECT_EQ(rows->newRowOfOldRow(), c.newRowOfOldRow) << c.what;
    EXPECT_EQ(rows->changedRows(), c.changedRows) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Refreshes, RefreshedRowsTest,
    ::testing::Values(
        Case{"one entry read anew, in place, path copied",
             {{'a', false, Path::shared}, {'b', true, Path::copied}, {'c', false, Path::shared}},
             true, {}, {1}},
        Case{"one entry read anew moves first, path shared",
             {{'c', true, Path::shared}, {'a', false, Path::shared}, {'b', false, Path::shared}},
             true, {1, 2, 0}, {0}},
        Case{"one entry read anew moves first, path copied",
             {{'c', true, Path::copied}, {'a', false, Path::shared}, {'b', false, Path::shared}},
             true, {1, 2, 0}, {0}},
        Case{"two read anew and reversed, one path shared and one copied",
             {{'c', true, Path::copied}, {'b', true, Path::shared}, {'a', false, Path::shared}},
             true, {2, 1, 0}, {0, 1}},
        Case{"an entry that was not listed",
             {{'d', true, Path::copied}, {'a', false, Path::shared}, {'b', false, Path::shared}},
             false, {}, {}},
        Case{"an entry twice",
             {{'b', true, Path::shared}, {'a', false, Path::shared}, {'b', false, Path::shared}},
             false, {}, {}}),
    [](const ::testing::TestParamInfo<Case> &info) {
        std::string name;
        for (const char *c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
