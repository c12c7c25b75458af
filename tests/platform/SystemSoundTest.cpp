#include "platform/SystemSound.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(SystemSoundTest, ReplacementPlayerHearsTheNames)
{
    QStringList heard;
    SystemSound::setPlayer([&heard](const QString &name) { heard << name; });
    SystemSound::play(QStringLiteral("Volume Mount"));
    SystemSound::play(QStringLiteral("drag to trash"));
    SystemSound::setPlayer({});
    EXPECT_EQ(heard, (QStringList{QStringLiteral("Volume Mount"), QStringLiteral("drag to trash")}));
}
