#include "model/AppLanguage.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

TEST(AppLanguageTest, ResolvesTheLanguageCode)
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

TEST(AppLanguageTest, ApplyingWritesOnlyTheVolatileDomain)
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

TEST(AppLanguageTest, SystemChoiceFollowsTheStoredLanguageOrderAndL10n)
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

} // namespace
