#include "platform/UserDefaults.h"

#include "platform/PropertyList.h"
#include "support/CommaLocale.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QDir>
#include <QPoint>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QThread>
#include <condition_variable>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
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
    EXPECT_TRUE(waitUntil([&] { return UserDefaults(path()).integerForKey("b") == 2; }));
}

// A save encodes the values at once and leaves the disk to the writer thread: the window goes on
// while a slow disk writes. Saves are written in order, and one overtaken by a newer save before
// its turn is skipped; flush waits for the disk. A failed write keeps the values to be saved.
TEST_F(UserDefaultsTest, TheDiskIsWrittenOnAWriterInOrderWhileTheCallerGoesOn)
{
    UserDefaults defaults(path());
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool failing = false;
    QList<qint64> written;
    QList<QThread *> threads;
    defaults.setFileWriter([&](const QString &, const QByteArray &bytes) {
        std::unique_lock lock(mutex);
        threads << QThread::currentThread();
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        if (failing)
            return false;
        written << (bytes.contains("<integer>1</integer>") ? 1 : bytes.contains("<integer>2</integer>") ? 2 : 3);
        return true;
    });
    defaults.setValue("n", 1);
    defaults.save();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return !threads.isEmpty(); }));
    }
    // The writer is stuck on the disk; the caller is not.
    defaults.setValue("n", 2);
    defaults.save();
    defaults.setValue("n", 3);
    defaults.save();
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    EXPECT_TRUE(defaults.flush());
    EXPECT_EQ(written, (QList<qint64>{1, 3}));
    ASSERT_FALSE(threads.isEmpty());
    EXPECT_NE(threads.first(), QThread::currentThread());

    const auto setFailing = [&](bool value) {
        std::lock_guard lock(mutex);
        failing = value;
    };
    setFailing(true);
    defaults.setValue("n", 4);
    EXPECT_FALSE(defaults.flush());
    setFailing(false);
    EXPECT_TRUE(defaults.flush()) << "the values that failed are written by the next save";
    EXPECT_EQ(written.size(), 3);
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

// A FIFO put at the settings' name is never read: reading it would hold the start until some
// program wrote to it. It counts as unreadable settings.
TEST_F(UserDefaultsTest, AFifoAtTheSettingsNameIsNotWaitedFor)
{
    tree.folder("config");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    auto loaded = std::async(std::launch::async, [this] { return UserDefaults(path()).contains("kept"); });
    const bool returned = waitUntil([&] { return loaded.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (!returned) {
        // Lets the blocked reader go, so the case ends.
        const int writer = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ASSERT_TRUE(returned) << "the settings waited for a writer of the FIFO";
    EXPECT_FALSE(loaded.get());
    EXPECT_TRUE(QFileInfo(path()).exists());
}

// Settings behind a link whose file is not made yet (a dotfile manager's link, made before its
// file): no settings yet, not unreadable ones; the first save makes the file and the link stays.
TEST_F(UserDefaultsTest, ALinkToSettingsNotMadeYetLeadsTheFirstSaveToItsFile)
{
    const QString target = tree.folder("dotfiles") + "/defaults.plist";
    tree.symlink("config/defaults.plist", target);
    {
        UserDefaults defaults(path());
        ASSERT_TRUE(defaults.setValue("kept", 7));
        EXPECT_TRUE(defaults.flush());
    }
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(UserDefaults(path()).integerForKey("kept"), 7);
    EXPECT_EQ(QDir(tree.path("config")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"defaults.plist"}))
        << "nothing kept aside";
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

// A hostile or damaged value never crashes the store, never stops it saving, and never reaches
// the file altered: the rest is read, and the file as it was is kept before the next save.
TEST_F(UserDefaultsTest, HostileFilesNeverCrashAndAreKeptAsTheyWere)
{
    auto beside = [](const QByteArray &element) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>kept</key><integer>5</integer>"
               "<key>bad</key>"
            + element + "</dict></plist>";
    };
    struct Case
    {
        const char *name;
        QByteArray contents;
        bool restReadable; // "kept" still reads as 5
    };
    const Case cases[] = {
        {"NUL in a string", TestData::read("plist/defaults-nul-string.bplist"), true},
        {"NUL character reference", beside("<string>Wo&#0;rk</string>"), false},
        {"shared references", TestData::read("plist/defaults-shared-references.bplist"), false},
        {"deep nesting", beside(QByteArray("<array>").repeated(50000) + QByteArray("</array>").repeated(50000)), false},
        {"date before 1933", beside("<date>1901-01-01T00:00:00Z</date>"), true},
        {"date after 2069", beside("<date>2100-01-01T00:00:00Z</date>"), true},
        {"malformed date", beside("<date>garbage</date>"), true},
        {"integer 2^64", beside("<integer>18446744073709551616</integer>"), true},
        {"bad Base64", beside("<data>!!!!</data>"), true},
        {"NaN", beside("<real>nan</real>"), true},
        {"infinity", beside("<real>inf</real>"), true},
        {"oversized", beside("<data>" + QByteArray(PropertyList::maxBytes, 'A') + "</data>"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = tree.folder(QString::fromLatin1(c.name));
        const QString file = tree.file(QString::fromLatin1(c.name) + "/defaults.plist", c.contents);
        {
            UserDefaults defaults(file);
            EXPECT_EQ(defaults.integerForKey("kept"), c.restReadable ? 5 : 0);
            EXPECT_FALSE(defaults.contains("bad"));
            ASSERT_TRUE(defaults.setValue("new", true));
            EXPECT_TRUE(defaults.flush()) << "a save after reading the file must succeed";
        }
        const QStringList aside = QDir(dir).entryList({"defaults.plist.corrupt-*"});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir + "/" + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.contents);
        UserDefaults reread(file);
        EXPECT_TRUE(reread.boolForKey("new"));
        EXPECT_EQ(reread.integerForKey("kept"), c.restReadable ? 5 : 0);
        EXPECT_FALSE(reread.contains("bad"));
    }
}

TEST_F(UserDefaultsTest, EachDamagedFileInTurnKeepsItsOwnCopy)
{
    const QList<QByteArray> damaged{"first damage", "second damage", "third damage"};
    for (const QByteArray &contents : damaged) {
        tree.file("config/defaults.plist", contents);
        UserDefaults defaults(path());
        ASSERT_TRUE(defaults.setValue("n", 1));
        EXPECT_TRUE(defaults.flush()) << contents.constData();
    }
    QList<QByteArray> kept;
    for (const QString &name : QDir(tree.path("config")).entryList({"defaults.plist.corrupt-*"}))
        kept.append(tree.read("config/" + name));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, damaged);
}

TEST_F(UserDefaultsTest, NumbersReadTheSameUnderADecimalCommaLocale)
{
    const CommaLocale locale;
    if (!locale.failure().isEmpty())
        GTEST_SKIP() << locale.failure().toStdString();
    {
        UserDefaults defaults(path());
        defaults.setValue("real", 100.5);
        defaults.setValue("text", QStringLiteral("3.75"));
        ASSERT_TRUE(defaults.flush());
    }
    EXPECT_TRUE(tree.read("config/defaults.plist").contains("<real>100.5</real>"));
    UserDefaults reread(path());
    EXPECT_EQ(reread.doubleForKey("real"), 100.5);
    EXPECT_EQ(reread.doubleForKey("text"), 3.75);
    EXPECT_EQ(reread.stringForKey("real"), QStringLiteral("100.5"));
}

// The child process of the test below: the shared store changed in the same turn of the event
// loop that quits it, and the process then ends without running any destructor, as an
// application's does for the shared store.
TEST(UserDefaultsQuitChild, DISABLED_ChangesAndQuits)
{
    std::printf("defaults=%s\n", qPrintable(UserDefaults::defaultPath()));
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, [] {
        UserDefaults::shared().setValue("changedLast", 42);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    std::_Exit(0);
}

TEST_F(UserDefaultsTest, AChangeJustBeforeQuittingIsSaved)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UserDefaultsQuitChild.DISABLED_ChangesAndQuits"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);
    QString childPath;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("defaults="))
            childPath = QString::fromLocal8Bit(line.mid(9));
    }
    ASSERT_FALSE(childPath.isEmpty());
    EXPECT_EQ(UserDefaults(childPath).integerForKey("changedLast"), 42);
}

} // namespace
