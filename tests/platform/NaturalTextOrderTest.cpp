#include "platform/NaturalTextOrder.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int keyOrder(const QString &a, const QString &b)
{
    QByteArray keys;
    const qsizetype aLength = NaturalTextOrder::appendSortKey(a, keys);
    const qsizetype bLength = NaturalTextOrder::appendSortKey(b, keys);
    EXPECT_EQ(keys.size(), aLength + bLength);
    return sign(NaturalTextOrder::compareKeys(keys.constData(), aLength, keys.constData() + aLength, bLength));
}

TEST(NaturalTextOrderTest, NamesOrderNaturally)
{
    struct Case
    {
        QString a;
        QString b;
        int order;
    };
    const Case cases[] = {
        {"file2", "file10", -1},
        {"a", "B", -1},
        {"Name", "name", 0},
        {"IMG_9.png", "img_10.PNG", -1},
        {"resume", "résumé", -1},
        {"a b", "a-b", -1},
        {"", "a", -1},
        {"report 2024", "report 2024 final", -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sign(NaturalTextOrder::compare(c.a, c.b)), c.order) << qPrintable(c.a) << " / " << qPrintable(c.b);
        EXPECT_EQ(sign(NaturalTextOrder::compare(c.b, c.a)), -c.order) << qPrintable(c.a) << " / " << qPrintable(c.b);
    }
}

TEST(NaturalTextOrderTest, SortKeysOrderAsTheNamesCompare)
{
    // Keys built in one buffer, of names long and short (a key longer than the room first
    // guessed for it is made again), compared pair by pair.
    const QStringList names{"", "a", "A", "b", "file2", "file10", "File10", "file010", "résumé", "resume",
                            "Résumé", "a b", "a-b", "a_b", "x.txt", "x.TXT", "Ω", "日本語のファイル名",
                            QString(300, QChar(u'z')), QString(300, QChar(u'z')) + "1", "9", "10", "~tmp"};
    for (const QString &a : names)
        for (const QString &b : names)
            EXPECT_EQ(keyOrder(a, b), sign(NaturalTextOrder::compare(a, b))) << qPrintable(a) << " / " << qPrintable(b);
}

TEST(NaturalTextOrderTest, AnotherThreadOrdersTheSame)
{
    // A thread of its own (a pool task may run on the waiting thread) uses a collator of its own.
    int order = 0;
    int keys = 0;
    std::thread worker([&] {
        order = NaturalTextOrder::compare("file10", "File2");
        keys = keyOrder("file10", "File2");
    });
    worker.join();
    EXPECT_EQ(order, NaturalTextOrder::compare("file10", "File2"));
    EXPECT_GT(order, 0);
    EXPECT_GT(keys, 0);
}

} // namespace
