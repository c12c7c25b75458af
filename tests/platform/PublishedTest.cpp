#include "platform/Published.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(PublishedTest, GivesTheCurrentValueAtOnceThenEverySet)
{
    Published<int> value(1);
    QObject context;
    QList<int> seen;
    value.subscribe(&context, [&](const int &v) { seen << v; });
    value.set(2);
    value.set(2); // announced although unchanged
    value.modify([](int &v) { v += 5; });
    EXPECT_EQ(seen, (QList<int>{1, 2, 2, 7}));
}

TEST(PublishedTest, ASubscriptionEndsWithItsTokenOrContext)
{
    Published<QString> value;
    QObject keeper;
    auto shortLived = std::make_unique<QObject>();
    QStringList seen;
    const auto token = value.subscribe(&keeper, [&](const QString &v) { seen << "token:" + v; });
    value.subscribe(shortLived.get(), [&](const QString &v) { seen << "context:" + v; });
    value.set("a");
    value.unsubscribe(token);
    shortLived.reset();
    value.set("b");
    EXPECT_EQ(seen, (QStringList{"token:", "context:", "token:a", "context:a"}));
}

TEST(PublishedTest, AHandlerMayUnsubscribeAnother)
{
    Published<int> value;
    QObject context;
    int secondCalls = 0;
    Published<int>::Token second = 0;
    value.subscribe(&context, [&](const int &v) {
        if (v == 1)
            value.unsubscribe(second);
    });
    second = value.subscribe(&context, [&](const int &) { ++secondCalls; });
    value.set(1);
    EXPECT_EQ(secondCalls, 1); // only its initial value
}

} // namespace
