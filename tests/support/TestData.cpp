#include "support/TestData.h"

#include <QFile>
#include <gtest/gtest.h>

QByteArray TestData::read(const QString &relative)
{
    QFile file(QStringLiteral(VELLUMARCH_TEST_DATA_DIR "/") + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}
