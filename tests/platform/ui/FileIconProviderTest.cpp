#include "platform/FileIconProvider.h"

#include "platform/SymbolIcon.h"
#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(FileIconTest, IconsComeFromTheThemeByType)
{
    TempTree tree;
    const QString folder = tree.folder("folder");
    const QString text = tree.file("notes.txt", "x");
    const QString unknown = tree.file("data.zz-unknown", "x");
    for (const QString &path : {folder, text, unknown}) {
        const QIcon icon = FileIconProvider::iconForPath(QFile::encodeName(path));
        EXPECT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull()) << path.toStdString();
    }
    EXPECT_EQ(FileIconProvider::iconForPath(QFile::encodeName(folder)).name(), QStringLiteral("folder"));
    EXPECT_FALSE(SymbolIcon::named(QStringLiteral("folder.fill")).isNull());
    EXPECT_TRUE(SymbolIcon::named(QStringLiteral("no.such.symbol")).isNull());
}

} // namespace
