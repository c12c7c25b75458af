#include "platform/IconTheme.h"
#include "platform/SymbolIcon.h"
#include "support/TempTree.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The symbols the item and empty-space menus show beside their commands.
const char *const kMenuSymbols[] = {
    "arrow.up.forward.square", "shippingbox", "rectangle.expand.vertical", "zipper.page", "pencil",
    "plus.square.on.square",   "trash.slash", "wand.and.stars",            "rectangle.grid.1x3",
    "trash",                   "folder",      "tag",                       "square.and.arrow.up",
};

int opaquePixels(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

// Each symbol must leave a visible mark, not an empty square, at a menu's size.
void expectEverySymbolDraws(const char *context)
{
    for (const char *name : kMenuSymbols) {
        SCOPED_TRACE(testing::Message() << context << ": " << name);
        const QPixmap pixmap = SymbolIcon::tinted(QString::fromLatin1(name), 16, Qt::black, 1.0);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_GT(opaquePixels(pixmap), 10);
    }
}

TEST(SymbolIconTest, EveryMenuSymbolDrawsFromTheInstalledTheme)
{
    IconTheme::ensure();
    expectEverySymbolDraws("installed theme");
}

TEST(SymbolIconTest, MenuSymbolsStillDrawWhenTheThemeHasNoneOfThem)
{
    IconTheme::ensure();
    TempTree tree;
    tree.file(QStringLiteral("icons/Empty/index.theme"), "[Icon Theme]\nName=Empty\nDirectories=\n");
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    QIcon::setThemeSearchPaths({tree.path(QStringLiteral("icons"))});
    QIcon::setThemeName(QStringLiteral("Empty"));
    QIcon::setFallbackThemeName(QStringLiteral("Empty"));

    for (const char *name : {"arrow.up.forward.square", "shippingbox", "rectangle.expand.vertical",
                             "zipper.page", "pencil", "plus.square.on.square", "trash.slash",
                             "wand.and.stars", "rectangle.grid.1x3"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(opaquePixels(SymbolIcon::tinted(QString::fromLatin1(name), 16, Qt::black, 1.0)), 10);
    }

    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);
}

} // namespace
