#include "platform/NotificationCenter.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(NotificationCenterTest, DeliversInRegistrationOrderWithObjectFilter)
{
    NotificationCenter center;
    QObject context, poster, other;
    QStringList calls;
    center.addObserver("ping", &context, [&](const Notification &) { calls << "any-1"; });
    center.addObserver("ping", QVariant::fromValue<QObject *>(&poster), &context,
                       [&](const Notification &n) {
                           calls << "filtered";
                           EXPECT_EQ(n.sender(), &poster);
                           EXPECT_EQ(n.userInfo.value("size").toInt(), 64);
                       });
    center.addObserver("ping", &context, [&](const Notification &) { calls << "any-2"; });
    center.addObserver("pong", &context, [&](const Notification &) { calls << "pong"; });

    center.post("ping", &poster, {{"size", 64}});
    EXPECT_EQ(calls, (QStringList{"any-1", "filtered", "any-2"}));

    calls.clear();
    center.post("ping", &other);
    EXPECT_EQ(calls, (QStringList{"any-1", "any-2"}));

    calls.clear();
    center.post("ping", QVariant(QStringLiteral("value object")));
    EXPECT_EQ(calls, (QStringList{"any-1", "any-2"}));
}

TEST(NotificationCenterTest, RemovalByTokenAndByContextDeath)
{
    NotificationCenter center;
    int first = 0, second = 0, third = 0;
    QObject keeper;
    auto shortLived = std::make_unique<QObject>();
    const auto token = center.addObserver("tick", &keeper, [&](const Notification &) { ++first; });
    center.addObserver("tick", shortLived.get(), [&](const Notification &) { ++second; });
    center.addObserver("tick", nullptr, [&](const Notification &) { ++third; });

    center.post("tick");
    center.removeObserver(token);
    shortLived.reset();
    center.post("tick");

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
}

TEST(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalled)
{
    NotificationCenter center;
    QObject context;
    int later = 0;
    NotificationCenter::Token laterToken = 0;
    center.addObserver("go", &context, [&](const Notification &) { center.removeObserver(laterToken); });
    laterToken = center.addObserver("go", &context, [&](const Notification &) { ++later; });
    center.post("go");
    EXPECT_EQ(later, 0);
}

} // namespace
