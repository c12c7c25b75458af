#include "app/OpenSchemeURL.h"

#include "platform/FilePath.h"

#include <gtest/gtest.h>

namespace {

QUrl file(const QByteArray &path)
{
    return FilePath::toUrl(path);
}

TEST(OpenSchemeURLTest, Readings)
{
    struct Case
    {
        const char *url;
        QList<QUrl> expected;
    };
    const Case cases[] = {
        {"vellumarch://open?path=/a&path=/b", {file("/a"), file("/b")}},
        {"vellumarch://OPEN?path=/a", {file("/a")}},
        {"vellumarch://show?path=/a", {}},
        {"vellumarch:?path=/a", {}},
        {"vellumarch://open?Path=/a", {}},
        {"vellumarch://open?path=&fileURL=file:///c", {file("/c")}},
        {"vellumarch://open?path=/a&fileURL=file:///c", {file("/a")}},
        {"vellumarch://open?fileURL=https://example.com/x&fileURL=file:///d", {file("/d")}},
        {"vellumarch://open?fileURL=https://example.com/x", {}},
        {"vellumarch://open?path=/a%2Fb%20c", {file("/a/b c")}},
        {"vellumarch://open?path=~/x", {file("~/x")}},
        {"vellumarch://open?path=/a&path=/a", {file("/a"), file("/a")}},
        {"vellumarch://open?path=/x+y", {file("/x+y")}},
        // Bytes that are not UTF-8 stay the bytes they were.
        {"vellumarch://open?path=/caf%E9", {file(QByteArray("/caf\xe9"))}},
        {"vellumarch://open?path", {}},
    };
    for (const Case &c : cases) {
        const QUrl url = QUrl::fromEncoded(c.url);
        EXPECT_EQ(parseOpenSchemeURL(url), c.expected) << c.url;
    }
}

TEST(OpenSchemeURLTest, TheSchemeIsComparedWithoutCase)
{
    EXPECT_TRUE(isOpenSchemeURL(QUrl("VellumArch://open")));
    EXPECT_FALSE(isOpenSchemeURL(QUrl("file:///a")));
    EXPECT_EQ(FilePath::fromUrl(parseOpenSchemeURL(QUrl::fromEncoded("vellumarch://open?path=/caf%E9")).value(0)),
              QByteArray("/caf\xe9"));
}

} // namespace
