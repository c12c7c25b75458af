#include "platform/PropertyList.h"

#include "support/TestData.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray sample(const char *name)
{
    return TestData::read(QStringLiteral("plist/") + QString::fromLatin1(name));
}

// An XML list whose root dictionary holds "kept" = 5 and "bad" = the given element.
QByteArray xmlBeside(const QByteArray &element)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>kept</key><integer>5</integer><key>bad</key>"
        + element + "</dict></plist>";
}

QByteArray deeplyNestedXml(int depth)
{
    return "<plist><dict><key>kept</key><integer>5</integer><key>deep</key>" + QByteArray("<array>").repeated(depth)
        + QByteArray("</array>").repeated(depth) + "</dict></plist>";
}

const QVariantMap keptOnly{{QStringLiteral("kept"), qint64(5)}};

// Values that would come back altered, or not at all, from a read and a write are undecodable:
// a lenient reading leaves them out (and counts them), a strict one fails.
TEST(PropertyListTest, UndecodableValuesAreLeftOutOrFailAStrictReading)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QVariant lenient; // what a lenient reading gives
    };
    const QVariantList redOnly{QStringLiteral("Red\n6")};
    const Case cases[] = {
        {"malformed date", xmlBeside("<date>garbage</date>"), keptOnly},
        {"impossible date", xmlBeside("<date>2023-02-30T00:00:00Z</date>"), keptOnly},
        {"date before 1933", xmlBeside("<date>1901-01-01T00:00:00Z</date>"), keptOnly},
        {"date after 2069", xmlBeside("<date>2100-01-01T00:00:00Z</date>"), keptOnly},
        {"integer 2^64", xmlBeside("<integer>18446744073709551616</integer>"), keptOnly},
        {"integer 2^63", xmlBeside("<integer>9223372036854775808</integer>"), keptOnly},
        {"hexadecimal integer", xmlBeside("<integer>0x10</integer>"), keptOnly},
        {"bad Base64", xmlBeside("<data>!!!!</data>"), keptOnly},
        {"NaN", xmlBeside("<real>nan</real>"), keptOnly},
        {"infinity", xmlBeside("<real>-inf</real>"), keptOnly},
        {"unknown element", xmlBeside("<uid>1</uid>"), keptOnly},
        {"repeated key", xmlBeside("<dict><key>a</key><true/><key>a</key><false/></dict>"), keptOnly},
        {"binary integer 2^64", sample("defaults-integer-2p64.bplist"), keptOnly},
        {"binary string with NUL", sample("tags-nul-string.bplist"), redOnly},
        {"binary lone surrogate", sample("tags-lone-surrogate.bplist"), redOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int leftOut = 0;
        const auto lenient = PropertyList::parse(c.bytes, &leftOut);
        ASSERT_TRUE(lenient.has_value());
        EXPECT_EQ(*lenient, c.lenient);
        EXPECT_EQ(leftOut, 1);
        EXPECT_FALSE(PropertyList::parseStrict(c.bytes).has_value());
    }
}

TEST(PropertyListTest, HostileStructuresFailWithoutExhaustingMemoryOrStack)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"objects sharing references", sample("tags-shared-references.bplist")},
        {"an array holding itself", sample("tags-self-reference.bplist")},
        {"50,000 nested arrays", deeplyNestedXml(50000)},
        {"NUL character reference", xmlBeside("<string>Wo&#0;rk</string>")},
        {"text outside a value", xmlBeside("<true/>stray")},
        {"key without a value", "<plist><dict><key>a</key></dict></plist>"},
        {"two roots", "<plist><true/><false/></plist>"},
        {"element inside a string", xmlBeside("<string>a<b/></string>")},
        {"truncated binary", sample("tags.bplist").chopped(5)},
        {"oversized", "<plist><data>" + QByteArray(PropertyList::maxBytes, 'A') + "</data></plist>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PropertyList::parse(c.bytes).has_value());
        EXPECT_FALSE(PropertyList::parseStrict(c.bytes).has_value());
    }
    // The bound on nesting leaves room for any list a person keeps.
    EXPECT_EQ(PropertyList::parseStrict(deeplyNestedXml(100)).value_or(QVariant()).toMap().value("kept"), 5);
}

TEST(PropertyListTest, ValuesAtTheEdgesOfTheWritableRangesReadBackExactly)
{
    const QVariantMap values{
        {"earliest", QDateTime(QDate(1932, 12, 13), QTime(20, 45, 52), QTimeZone::utc())},
        {"latest", QDateTime(QDate(2069, 1, 19), QTime(3, 14, 7), QTimeZone::utc())},
        {"smallest", std::numeric_limits<qint64>::min()},
        {"largest", std::numeric_limits<qint64>::max()},
        {"tiny", 5e-324},
        {"huge", 1.7976931348623157e308},
        {"names", QVariantList{QStringLiteral("😀"), QStringLiteral("日本語"), QString()}},
    };
    for (const auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        const auto bytes = PropertyList::serialize(values, format);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(PropertyList::parseStrict(*bytes), QVariant(values));
    }
}

// What cannot be written so that it reads back unchanged is not written at all.
TEST(PropertyListTest, ValuesThatWouldNotReadBackAreRefused)
{
    const QVariant cases[] = {
        QString(QStringLiteral("Wo") + QChar(0) + QStringLiteral("rk")),
        QString(QChar(0xD800)),
        QVariantMap{{QString(QStringLiteral("a") + QChar(0)), 1}},
        QDateTime(QDate(1900, 1, 1), QTime(0, 0), QTimeZone::utc()),
        QDateTime(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc()),
        quint64(1) << 63,
        QVariantList{std::numeric_limits<double>::quiet_NaN()},
    };
    for (const QVariant &value : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        EXPECT_FALSE(PropertyList::isSupported(value));
        EXPECT_FALSE(PropertyList::serialize(value, PropertyList::Format::Xml).has_value());
        EXPECT_FALSE(PropertyList::serialize(value, PropertyList::Format::Binary).has_value());
    }
}

// Random damage to real lists: the reader never crashes, and whatever it accepts is written back
// and read again unchanged. Deterministic; bounded in iterations and time.
TEST(PropertyListTest, MutatedListsNeverCrashAndWhatIsReadWritesBackUnchanged)
{
    const QVariantMap ours{{"flag", true},
                           {"count", qint64(-42)},
                           {"ratio", 100.5},
                           {"when", QDateTime(QDate(2020, 2, 29), QTime(1, 2, 3), QTimeZone::utc())},
                           {"bytes", QByteArray("\x00\x01\xfe", 3)},
                           {"nested", QVariantList{QVariantMap{{"k", QStringLiteral("v")}}, QVariantList{}}}};
    const QList<QByteArray> seeds{sample("tags.bplist"), sample("defaults.plist"), sample("defaults.bplist"),
                                  *PropertyList::serialize(ours, PropertyList::Format::Xml),
                                  *PropertyList::serialize(ours, PropertyList::Format::Binary)};
    const QList<QByteArray> fragments{"<array>", "</array>", "<dict>", "<key>", "&#0;", "&#xD800;",
                                      "<date>", "9999999999999999999", "\xff", "\x0f", "\xaf", "\xdf", "\x6f"};
    QRandomGenerator random(20261214);
    QElapsedTimer clock;
    clock.start();
    int accepted = 0;
    for (int round = 0; round < 20000 && clock.elapsed() < 3000; ++round) {
        QByteArray bytes = seeds[round % seeds.size()];
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random.bounded(int(bytes.size())));
            switch (random.bounded(4)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.insert(at, fragments[int(random.bounded(int(fragments.size())))]);
                break;
            case 2:
                bytes.remove(at, 1 + qsizetype(random.bounded(8)));
                break;
            default:
                bytes.insert(at, bytes.mid(at, 1 + qsizetype(random.bounded(16))));
                break;
            }
            if (bytes.isEmpty())
                bytes = "x";
        }
        const auto strict = PropertyList::parseStrict(bytes);
        const auto lenient = PropertyList::parse(bytes);
        if (strict) {
            EXPECT_EQ(lenient, strict);
        }
        if (!lenient)
            continue;
        ++accepted;
        const auto format = bytes.startsWith("bplist00") ? PropertyList::Format::Binary : PropertyList::Format::Xml;
        const auto written = PropertyList::serialize(*lenient, format);
        ASSERT_TRUE(written.has_value()) << bytes.toHex().toStdString();
        EXPECT_EQ(PropertyList::parseStrict(*written), lenient) << bytes.toHex().toStdString();
    }
    EXPECT_GT(accepted, 0);
}

} // namespace
