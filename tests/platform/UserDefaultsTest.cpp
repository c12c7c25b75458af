#include "platform/UserDefaults.h"

#include "platform/PropertyList.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QPoint>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

namespace {

class UserDefaultsTest : public testing::Test
{
protected:
    QString path() const { return tree.path("config/defaults.plist"); }
    TempTree tree;
};

TEST_F(UserDefaultsTest, EveryTypeRoundTripsThroughANewInstance)
{
    // XML property lists keep dates to the second.
    const QDateTime date(QDate(2024, 2, 29), QTime(13, 14, 15), QTimeZone::utc());
    const QVariantMap nested{{"inner", QVariantList{1, "two", 3.5}}, {"flag", false}};
    const QVariantMap values{
        {"bool", true},
        {"integer", qint64(1) << 40},
        {"negative", qint64(-42)},
        {"real", 0.125},
        {"string", QStringLiteral("日本語 %2 text")},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"date", date},
        {"array", QVariantList{QStringLiteral("a"), 2, true}},
        {"dictionary", nested},
    };
    {
        UserDefaults defaults(path());
        for (auto it = values.begin(); it != values.end(); ++it)
            ASSERT_TRUE(defaults.setValue(it.key(), it.value())) << it.key().toStdString();
        ASSERT_TRUE(defaults.flush());
    }
    UserDefaults reread(path());
    EXPECT_TRUE(reread.boolForKey("bool"));
    EXPECT_EQ(reread.integerForKey("integer"), qint64(1) << 40);
    EXPECT_EQ(reread.integerForKey("negative"), -42);
    EXPECT_DOUBLE_EQ(reread.doubleForKey("real"), 0.125);
    EXPECT_EQ(reread.stringForKey("string"), QStringLiteral("日本語 %2 text"));
    EXPECT_EQ(reread.dataForKey("data"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(reread.dateForKey("date"), date);
    EXPECT_EQ(reread.arrayForKey("array"), (QVariantList{QStringLiteral("a"), qint64(2), true}));
    const QVariantMap dict = reread.dictionaryForKey("dictionary");
    EXPECT_EQ(dict.value("inner").toList().value(1).toString(), QStringLiteral("two"));
    EXPECT_EQ(dict.value("flag").typeId(), QMetaType::Bool);
}

TEST_F(UserDefaultsTest, ConversionsFollowThePlatformReadings)
{
    struct Case
    {
        QVariant stored;
        bool asBool;
        qint64 asInteger;
        double asDouble;
    };
    const Case cases[] = {
        {QStringLiteral("YES"), true, 0, 0.0},
        {QStringLiteral("NO"), false, 0, 0.0},
        {QStringLiteral("true"), true, 0, 0.0},
        {QStringLiteral("1"), true, 1, 1.0},
        {QStringLiteral("0"), false, 0, 0.0},
        {QStringLiteral("  42abc"), true, 42, 42.0},
        {QStringLiteral("-3.75"), true, -3, -3.75},
        {QStringLiteral("nonsense"), false, 0, 0.0},
        {qint64(7), true, 7, 7.0},
        {qint64(0), false, 0, 0.0},
        {2.9, true, 2, 2.9},
        {true, true, 1, 1.0},
        {QByteArray("1"), false, 0, 0.0},
        {QVariantList{1}, false, 0, 0.0},
    };
    UserDefaults defaults(path());
    for (const Case &c : cases) {
        defaults.setValue("key", c.stored);
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(defaults.boolForKey("key"), c.asBool);
        EXPECT_EQ(defaults.integerForKey("key"), c.asInteger);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey("key"), c.asDouble);
    }
    EXPECT_FALSE(defaults.boolForKey("absent"));
    EXPECT_TRUE(defaults.stringForKey("absent").isNull());
}

TEST_F(UserDefaultsTest, RefusesUnsupportedAndNonFiniteValues)
{
    UserDefaults defaults(path());
    EXPECT_FALSE(defaults.setValue("nan", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(defaults.setValue("nested", QVariantList{std::numeric_limits<double>::infinity()}));
    EXPECT_FALSE(defaults.setValue("point", QPoint(1, 2)));
    EXPECT_FALSE(defaults.contains("nan"));
    EXPECT_FALSE(defaults.contains("nested"));
}

TEST_F(UserDefaultsTest, VolatileDomainIsReadFirstAndNeverStored)
{
    {
        UserDefaults defaults(path());
        defaults.setValue("AppleLanguages", QVariantList{QStringLiteral("en")});
        defaults.setVolatileValue("AppleLanguages", QStringList{QStringLiteral("ja")});
        EXPECT_EQ(defaults.object("AppleLanguages").toStringList(), QStringList{"ja"});
        defaults.flush();
    }
    UserDefaults reread(path());
    EXPECT_EQ(reread.stringArrayForKey("AppleLanguages"), QStringList{"en"});
}

TEST_F(UserDefaultsTest, ChangesAreWrittenOnceTheEventLoopRuns)
{
    UserDefaults defaults(path());
    defaults.setValue("a", 1);
    defaults.setValue("b", 2);
    EXPECT_FALSE(QFile::exists(path()));
    QCoreApplication::processEvents();
    EXPECT_EQ(UserDefaults(path()).integerForKey("b"), 2);
}

TEST_F(UserDefaultsTest, BadFilesReadAsEmptyAndAreKeptAsideBeforeTheNextWrite)
{
    const QByteArray valid =
        *PropertyList::serialize(QVariantMap{{"kept", 5}}, PropertyList::Format::Xml);
    struct Case
    {
        const char *name;
        QByteArray contents;
        bool keptAside;
    };
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"truncated", valid.left(valid.size() / 2), true},
        {"not a property list", QByteArray("hello, world"), true},
        {"array root", QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = tree.folder(QString::fromLatin1(c.name));
        const QString file = dir + "/defaults.plist";
        tree.file(QString::fromLatin1(c.name) + "/defaults.plist", c.contents);
        UserDefaults defaults(file);
        EXPECT_FALSE(defaults.contains("kept"));
        EXPECT_EQ(defaults.integerForKey("kept"), 0);
        ASSERT_TRUE(defaults.setValue("new", true));
        ASSERT_TRUE(defaults.flush());
        const QStringList aside = QDir(dir).entryList({"defaults.plist.corrupt-*"});
        EXPECT_EQ(aside.size(), c.keptAside ? 1 : 0);
        if (c.keptAside) {
            QFile kept(dir + "/" + aside.first());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.contents);
        }
        EXPECT_TRUE(UserDefaults(file).boolForKey("new"));
    }
}

TEST_F(UserDefaultsTest, UnexpectedValueTypesReadAsAbsent)
{
    tree.file("odd/defaults.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>flag</key><string>NO</string>"
              "<key>count</key><array/>"
              "<key>name</key><integer>12</integer>"
              "</dict></plist>");
    UserDefaults defaults(tree.path("odd/defaults.plist"));
    EXPECT_FALSE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.integerForKey("count"), 0);
    EXPECT_EQ(defaults.stringForKey("name"), QStringLiteral("12"));
    EXPECT_TRUE(defaults.dataForKey("name").isNull());
    EXPECT_TRUE(defaults.dictionaryForKey("count").isEmpty());
}

} // namespace
