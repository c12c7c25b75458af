#include "model/AppLanguage.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "support/TempTree.h"

#include <QDateTime>
#include <QLocale>
#include <QMimeDatabase>
#include <gtest/gtest.h>

namespace {

// The interface language is the process's: the shared defaults' volatile language list, which the
// texts follow, and the default locale, which dates follow. Cases start without a volatile list
// and leave the stored choice, the list and the locale as they found them.
class AppLanguageTest : public testing::Test
{
protected:
    AppLanguageTest() { UserDefaults::shared().removeVolatileValue(QStringLiteral("AppleLanguages")); }
    ~AppLanguageTest() override
    {
        UserDefaults &defaults = UserDefaults::shared();
        defaults.removeVolatileValue(QStringLiteral("AppleLanguages"));
        defaults.remove(QStringLiteral("appLanguage"));
        defaults.remove(QStringLiteral("AppleLanguages"));
        QLocale::setDefault(locale);
    }

    const QLocale locale;
};

TEST_F(AppLanguageTest, ResolvesTheLanguageCode)
{
    const struct
    {
        QStringList preferred;
        AppLanguage choice;
        QString expected;
    } cases[] = {
        {{"fr-FR", "ja-JP"}, AppLanguage::system, "ja"},
        {{"en-JP", "ja"}, AppLanguage::system, "en"},
        {{"JA_jp"}, AppLanguage::system, "ja"},
        {{"zh-Hans", "de"}, AppLanguage::system, "en"},
        {{}, AppLanguage::system, "en"},
        {{"--", "_", "ja"}, AppLanguage::system, "ja"},
        {{"jav", "ja"}, AppLanguage::system, "ja"},
        {{"en"}, AppLanguage::japanese, "ja"},
        {{"ja"}, AppLanguage::english, "en"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolveLanguageCode(c.preferred, c.choice), c.expected) << c.preferred.join(',').toStdString();
}

TEST_F(AppLanguageTest, ApplyingWritesOnlyTheVolatileDomain)
{
    TempTree tree;
    const QString path = tree.path("defaults.plist");
    {
        UserDefaults defaults(path);
        defaults.setValue("appLanguage", "ja");
        defaults.setValue("AppleLanguages", QStringList{"en-US", "fr"});
        applyAppLanguage(defaults);
        EXPECT_EQ(defaults.volatileValue("AppleLanguages").toStringList(), QStringList{"ja"});
        EXPECT_EQ(appliedAppLanguage(), AppLanguage::japanese);
        EXPECT_EQ(effectiveLanguageCode(), "ja");
        ASSERT_TRUE(defaults.flush());
    }
    UserDefaults reread(path);
    EXPECT_EQ(reread.stringArrayForKey("AppleLanguages"), (QStringList{"en-US", "fr"}));
}

TEST_F(AppLanguageTest, SystemChoiceFollowsTheStoredLanguageOrderAndL10n)
{
    UserDefaults &defaults = UserDefaults::shared();
    defaults.setValue("appLanguage", "JA");
    defaults.setValue("AppleLanguages", QStringList{"ja-JP"});
    applyAppLanguage(defaults);
    EXPECT_EQ(appliedAppLanguage(), AppLanguage::system);
    EXPECT_EQ(effectiveLanguageCode(), "ja");
    EXPECT_EQ(L10n::language(), "ja");
    EXPECT_EQ(L10n::text("pane.left"), QString::fromUtf8("左ペイン"));
}

// A Japanese program on an English system shows its dates and the kinds of files in Japanese.
TEST_F(AppLanguageTest, DatesAndKindsSpeakTheProgramsLanguage)
{
    const QLocale before;
    const QDateTime when(QDate(2026, 3, 9), QTime(14, 5));
    const QMimeType text = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain"));

    applyFormattingLocale(QStringLiteral("en"));
    const QString englishDate = QLocale().toString(when, QLocale::ShortFormat);
    const QString englishKind = text.comment();
    EXPECT_EQ(QLocale().language(), QLocale::English);

    TempTree tree;
    UserDefaults defaults(tree.path("defaults.plist"));
    defaults.setValue("appLanguage", "ja");
    applyAppLanguage(defaults);
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_NE(QLocale().toString(when, QLocale::ShortFormat), englishDate);
    EXPECT_TRUE(QLocale().toString(when, QLocale::ShortFormat).startsWith(QStringLiteral("2026/03/09")));
    EXPECT_NE(text.comment(), englishKind) << "the shared MIME database carries Japanese comments";

    QLocale::setDefault(before);
}

} // namespace
