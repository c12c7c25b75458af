#include "archive/ZipOutputReader.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

TEST(ZipOutputReaderTest, MemberFromOutputLine)
{
    const struct
    {
        QByteArray line;
        QByteArray member;
    } cases[] = {
        {"  adding: Photos/a.jpg (deflated 12%)", "Photos/a.jpg"},
        {"  updating: report.pdf (stored 0%)", "report.pdf"},
        {"adding: plain (stored 0%)", "plain"},
        {"updating: plain2 (stored 0%)", "plain2"},
        {"  adding: Photos/ (stored 0%)", "Photos/"},
        {"  adding: with space.txt (deflated 1%)", "with space.txt"},
        {"  adding: \t tabbed \t(stored 0%)", "tabbed"},
        // Cut at the first "(": such a name never matches a listed member.
        {"  adding: a (1).txt (stored 0%)", "a"},
        {"  adding: (paren (stored 0%)", "paren (stored 0%)"},
        {"  adding: \x93\xfa\x96\x7b.txt (stored 0%)", "\x93\xfa\x96\x7b.txt"},
        {"zip warning: name not matched: x", ""},
        {" adding: one space (stored 0%)", ""},
        {"  adding: ", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(ZipOutputReader::memberPathFromZipOutputLine(c.line), c.member);
    }
}

TEST(ZipOutputReaderTest, ReportsEachListedMemberOnceWithItsSize)
{
    QList<std::pair<QByteArray, qint64>> reported;
    ZipOutputReader reader({{"a.txt", 5}, {"dir/", 0}, {"\x93\xfa.txt", 7}, {"tail", 9}},
                           [&](const QByteArray &member, qint64 size) { reported.append({member, size}); });
    // Chunks split lines and characters anywhere; only whole lines count.
    reader.feed("  adding: a.t");
    reader.feed("xt (deflated 10%)\n  adding: dir/ (stored 0%)\r\n  updating: a.txt (deflated 10%)\n");
    reader.feed("  adding: \x93");
    reader.feed("\xfa.txt (stored 0%)\nzip warning: something\n  adding: unlisted (stored 0%)\n");
    reader.feed("  adding: tail (stored 0%)"); // no line end: collected, never parsed
    EXPECT_EQ(reported, (QList<std::pair<QByteArray, qint64>>{{"a.txt", 5}, {"dir/", 0}, {"\x93\xfa.txt", 7}}));
    EXPECT_TRUE(reader.collectedText().contains(QLatin1String("zip warning: something")));
    EXPECT_TRUE(reader.collectedText().endsWith(QLatin1String("  adding: tail (stored 0%)")));
}

// The tool prints a progress line's start as it begins a member and the line's end once the
// member is written: each start is told as soon as it has arrived, once, and before the member.
TEST(ZipOutputReaderTest, TellsEachMembersStartBeforeItsLineEnds)
{
    struct Row
    {
        const char *label;
        QList<QByteArray> chunks;
        QStringList heard; // after all chunks
        QList<int> startsAfterEachChunk;
    };
    const Row rows[] = {
        {"a large member still written", {"  adding: big.bin"}, {"start"}, {1}},
        {"its line ends later", {"  adding: big.bin", " (deflated 99%)\n"}, {"start", "big.bin"}, {1, 1}},
        {"the start cut between chunks", {"  add", "ing: big.bin"}, {"start"}, {0, 1}},
        {"a whole line in one chunk", {"  adding: a.txt (stored 0%)\n"}, {"start", "a.txt"}, {1}},
        {"a second member begun", {"  adding: a.txt (stored 0%)\n  updating: big.bin"}, {"start", "a.txt", "start"}, {2}},
        {"another line", {"zip warning: big.bin", "\n"}, {}, {0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        QStringList heard;
        int starts = 0;
        ZipOutputReader reader(
            {{"a.txt", 5}, {"big.bin", 9}},
            [&](const QByteArray &member, qint64) { heard << QString::fromUtf8(member); },
            [&] {
                heard << QStringLiteral("start");
                ++starts;
            });
        QList<int> startsAfterEachChunk;
        for (const QByteArray &chunk : row.chunks) {
            reader.feed(chunk);
            startsAfterEachChunk << starts;
        }
        EXPECT_EQ(heard, row.heard);
        EXPECT_EQ(startsAfterEachChunk, row.startsAfterEachChunk);
    }
}
