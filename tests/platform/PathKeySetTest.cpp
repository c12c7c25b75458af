#include "platform/PathKeySet.h"

#include <gtest/gtest.h>

namespace {

TEST(PathKeySetTest, FindsEachKeyOnceWhateverTheOrderItWasGivenIn)
{
    const PathKeySet keys({"/b/2", "/a/1", "/b/2", "/a/10", QByteArray("/a/\xff", 4)});
    EXPECT_EQ(keys.size(), 4);
    for (const QByteArray &key : {QByteArray("/a/1"), QByteArray("/a/10"), QByteArray("/b/2"), QByteArray("/a/\xff", 4)})
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    for (const QByteArray &key : {QByteArray("/a"), QByteArray("/a/"), QByteArray("/a/2"), QByteArray(), QByteArray("/c")})
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
    EXPECT_FALSE(PathKeySet().contains("/a"));
}

TEST(PathKeySetTest, WithoutLeavesTheKeysTheOtherSetLacks)
{
    const PathKeySet keys({"/a", "/b", "/c"});
    const PathKeySet rest = keys.without(PathKeySet({"/b", "/d"}));
    EXPECT_EQ(rest, PathKeySet({"/c", "/a"}));
    EXPECT_FALSE(rest.contains("/b"));
    EXPECT_EQ(keys.without(PathKeySet()), keys);
    EXPECT_TRUE(keys.without(keys).isEmpty());
}

} // namespace
