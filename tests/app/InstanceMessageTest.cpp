#include "app/InstanceMessage.h"

#include "platform/FilePath.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray block(const QByteArray &bytes)
{
    char length[4];
    qToBigEndian(quint32(bytes.size()), length);
    return QByteArray(length, 4) + bytes;
}

QByteArray count(quint32 n)
{
    char bytes[4];
    qToBigEndian(n, bytes);
    return QByteArray(bytes, 4);
}

TEST(InstanceMessageTest, RoundTrip)
{
    const InstanceRequest request{"token-1", {FilePath::toUrl("/tmp/a b"), FilePath::toUrl(QByteArray("/x\xff")),
                                              QUrl("vellumarch://open?path=/c")}};
    const QByteArray frame = request.encode();
    const std::optional<quint32> length = InstanceRequest::payloadLength(frame);
    ASSERT_TRUE(length);
    EXPECT_EQ(*length, quint32(frame.size() - 4));
    EXPECT_EQ(InstanceRequest::decodePayload(frame.mid(4)), request);
    EXPECT_EQ(InstanceRequest::decodePayload(InstanceRequest{}.encode().mid(4)), InstanceRequest{});
}

TEST(InstanceMessageTest, AnythingElseIsRefusedWhole)
{
    const QByteArray head = QByteArrayLiteral("VLMA\x01");
    const QByteArray good = block("file:///a");
    struct Case
    {
        const char *name;
        QByteArray payload;
    };
    const Case cases[] = {
        {"empty", {}},
        {"wrong magic", "VLMB\x01" + block("") + count(0)},
        {"wrong version", QByteArrayLiteral("VLMA\x02") + block("") + count(0)},
        {"truncated count", head + block("")},
        {"more URLs than sent", head + block("") + count(2) + good},
        {"too many URLs", head + block("") + count(InstanceRequest::maximumURLs + 1)},
        {"trailing bytes", head + block("") + count(1) + good + "x"},
        {"token with a space", head + block("a b") + count(0)},
        {"token with a line feed", head + block("a\n") + count(0)},
        {"relative file URL", head + block("") + count(1) + block("file:a")},
        {"web URL", head + block("") + count(1) + block("https://example.com/")},
        {"not a URL", head + block("") + count(1) + block("file:///a b%zz")},
        {"block longer than the payload", head + block("") + count(1) + count(100) + "file:///a"},
        {"oversized URL", head + block("") + count(1) + block("file:///" + QByteArray(InstanceRequest::maximumURLLength, 'a'))},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(InstanceRequest::decodePayload(c.payload)) << c.name;
}

TEST(InstanceMessageTest, PayloadLengthsOutsideTheBoundsAreRefused)
{
    EXPECT_FALSE(InstanceRequest::payloadLength("\x00\x00"));
    EXPECT_FALSE(InstanceRequest::payloadLength(count(InstanceRequest::maximumPayload + 1)));
    EXPECT_FALSE(InstanceRequest::payloadLength(count(3)));
    EXPECT_TRUE(InstanceRequest::payloadLength(count(InstanceRequest::maximumPayload)));
}

} // namespace
