#include "platform/L10n.h"

#include "platform/UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(L10nTest, SubstitutesInASinglePass)
{
    struct Case
    {
        QString pattern;
        QStringList args;
        QString expected;
    };
    const Case cases[] = {
        {"%1 of %2", {"3", "10"}, "3 of 10"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"copy %1 to %2", {"100%2 done", "dest"}, "copy 100%2 done to dest"},
        {"%1%", {"50"}, "50%"},
        {"missing %3", {"x"}, "missing %3"},
        {"%10 items", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten items"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(L10n::substitute(c.pattern, c.args), c.expected) << c.pattern.toStdString();
}

TEST(L10nTest, LanguageFollowsTheVolatileChoice)
{
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"ja"});
    EXPECT_EQ(L10n::language(), QStringLiteral("ja"));
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"fr", "en-GB"});
    EXPECT_EQ(L10n::language(), QStringLiteral("en"));
    UserDefaults::shared().removeVolatileValue("AppleLanguages");
}

// Calls found(key, file) for every key the sources name literally where use matches; use
// captures the key.
void forEachKeyInTheSources(const QRegularExpression &use, const std::function<void(const QString &, const QString &)> &found);

// Every name an undo step is registered under, as the sources name it: the key handed to the
// undo manager, a tab change's registration, or a local "actionName" it is kept in.
QStringList undoActionNameKeys()
{
    QStringList keys;
    forEachKeyInTheSources(
        QRegularExpression(R"((?:setActionName\(|registerUndo\(|TabStateUndo\(|insertPaneTab\(|runRestoreFromTrash\()"
                           R"(|runMoveToTrashAgain\(|actionName\s*=\s*)[^;{]*?L10n::text\(\s*QStringLiteral\(\"([^\"]+)\")"),
        [&](const QString &key, const QString &) {
            if (!keys.contains(key))
                keys.append(key);
        });
    return keys;
}

// A Japanese title names the action and then says what happens to it. Many action names are verb
// phrases ("ゴミ箱に入れる", "名前を変更", "タブを閉じる"), and a particle straight after one reads
// wrong ("ゴミ箱に入れるを取り消す", "名前を変更を取り消す"). Outside the quoted name the title
// must hold one を, and not after a verb's plain form.
TEST(L10nTest, JapaneseUndoAndRedoTitlesReadWellForEveryActionName)
{
    const QStringList keys = undoActionNameKeys();
    ASSERT_GE(keys.size(), 10) << "the sources' undo action names were not found";
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"ja"});
    const QRegularExpression quoted(QStringLiteral("「[^」]*」"));
    const QRegularExpression particleAfterPlainVerb(QStringLiteral("[うくぐすつぬぶむる]を"));
    for (const QString &key : keys) {
        const QString name = L10n::text(key);
        for (const char *format : {"menu.undo.withAction", "menu.redo.withAction"}) {
            const QString title = L10n::format(QString::fromLatin1(format), {name});
            const QString outside = QString(title).remove(quoted);
            EXPECT_TRUE(title.contains(name)) << title.toStdString();
            EXPECT_EQ(outside.count(QChar(u'を')), 1) << key.toStdString() << ": " << title.toStdString();
            EXPECT_FALSE(outside.contains(particleAfterPlainVerb)) << key.toStdString() << ": " << title.toStdString();
            EXPECT_FALSE(title.contains(QLatin1Char(' '))) << title.toStdString();
        }
    }
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"en"});
    EXPECT_EQ(L10n::format(QStringLiteral("menu.undo.withAction"), {L10n::text(QStringLiteral("menu.rename"))}),
              QStringLiteral("Undo Rename"));
    UserDefaults::shared().removeVolatileValue("AppleLanguages");
}

TEST(L10nTest, MissingKeyShowsTheKey)
{
    EXPECT_EQ(L10n::text("no.such.key"), QStringLiteral("no.such.key"));
}

TEST(L10nTest, BothTablesHoldTheSameKeys)
{
    const QStringList en = L10n::keys("en");
    const QStringList ja = L10n::keys("ja");
    EXPECT_EQ(QSet<QString>(en.begin(), en.end()), QSet<QString>(ja.begin(), ja.end()));
}

void forEachKeyInTheSources(const QRegularExpression &use, const std::function<void(const QString &, const QString &)> &found)
{
    QDirIterator it(QStringLiteral(VELLUMARCH_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = use.globalMatch(source); match.hasNext();)
            found(match.next().captured(1), file.fileName());
    }
}

// Every key that code looks up literally must be in both tables.
TEST(L10nTest, EveryKeyUsedInTheSourcesExists)
{
    const QStringList en = L10n::keys("en");
    const QStringList ja = L10n::keys("ja");
    const QSet<QString> english(en.begin(), en.end()), japanese(ja.begin(), ja.end());
    int found = 0;
    forEachKeyInTheSources(QRegularExpression(R"(L10n::(?:text|format)\(\s*(?:QStringLiteral\(|u)?\"([^\"]+)\")"),
                           [&](const QString &key, const QString &file) {
                               ++found;
                               EXPECT_TRUE(english.contains(key))
                                   << "en lacks " << key.toStdString() << " used in " << file.toStdString();
                               EXPECT_TRUE(japanese.contains(key))
                                   << "ja lacks " << key.toStdString() << " used in " << file.toStdString();
                           });
    RecordProperty("keysUsed", found);
}

// Texts about a number of things say "1 item", not "1 items", in every place that counts.
TEST(L10nTest, CountTextsUseTheSingularForOne)
{
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"en"});
    struct Case
    {
        const char *key;
        qint64 count;
        QString expected;
    };
    const Case cases[] = {
        {"status.items.countFormat", 1, "1 item"},
        {"status.items.countFormat", 0, "0 items"},
        {"status.items.countFormat", 2, "2 items"},
        {"menu.newFolderFromSelection.format", 1, "New Folder with Selection (1 Item)"},
        {"menu.newFolderFromSelection.format", 3, "New Folder with Selection (3 Items)"},
        {"info.itemCountFormat", 1, "1 item"},
        {"sidebar.detail.tabsFormat", 1, "1 tab"},
        {"sidebar.detail.tabsFormat", 4, "4 tabs"},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(L10n::format(L10n::countKey(key, c.count), {QString::number(c.count)}), c.expected) << c.key;
    }
    UserDefaults::shared().removeVolatileValue("AppleLanguages");
}

// A key chosen by count needs its singular as well as its plural in both tables.
TEST(L10nTest, EveryCountedKeyHasBothForms)
{
    const QStringList en = L10n::keys("en");
    const QSet<QString> keys(en.begin(), en.end());
    forEachKeyInTheSources(QRegularExpression(R"(L10n::countKey\(\s*(?:QStringLiteral\()?\"([^\"]+)\")"),
                           [&](const QString &key, const QString &file) {
                               EXPECT_TRUE(keys.contains(key)) << key.toStdString() << " in " << file.toStdString();
                               EXPECT_TRUE(keys.contains(key + ".one"))
                                   << key.toStdString() << ".one in " << file.toStdString();
                           });
}

} // namespace
