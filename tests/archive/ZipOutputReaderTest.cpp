#include "archive/ZipOutputReader.h"

#include <QList>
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
