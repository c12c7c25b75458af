#include "platform/FileNameValidator.h"

#include <gtest/gtest.h>

TEST(FileNameValidatorTest, RefusesNamesThatCannotNameOneItem)
{
    const QString refused[] = {QString(), QStringLiteral("a/b"), QStringLiteral("/"),
                               QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                               QStringLiteral("."), QStringLiteral("..")};
    for (const QString &name : refused)
        EXPECT_FALSE(FileNameValidator::problem(name).isEmpty()) << name.toStdString();
    const QString accepted[] = {QStringLiteral("a:b"), QStringLiteral(".hidden"),
                                QStringLiteral("..."), QStringLiteral(" "), QStringLiteral("資料")};
    for (const QString &name : accepted)
        EXPECT_TRUE(FileNameValidator::problem(name).isEmpty()) << name.toStdString();
}

TEST(FileNameValidatorTest, ReservedNameMessageNamesIt)
{
    EXPECT_TRUE(FileNameValidator::problem(QStringLiteral("..")).contains(QStringLiteral("“..”")));
}
