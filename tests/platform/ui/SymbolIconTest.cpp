#include "platform/IconTheme.h"
#include "platform/SymbolIcon.h"
#include "support/TempTree.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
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

// The mean colour of a pixmap's opaque pixels.
QColor inkOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 red = 0, green = 0, blue = 0, count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb pixel = image.pixel(x, y); qAlpha(pixel) == 255) {
                red += qRed(pixel), green += qGreen(pixel), blue += qBlue(pixel), ++count;
            }
    return count ? QColor(int(red / count), int(green / count), int(blue / count)) : QColor();
}

// Symbols as the sidebar and the menus draw them (the icon itself, not a tinted copy) take the
// colour of text, so they stay readable on a dark background; the disabled and selected looks
// take their groups' colours.
TEST(SymbolIconTest, SymbolsAreDrawnInTheColourOfText)
{
    IconTheme::ensure();
    const QPalette saved = QGuiApplication::palette();
    for (const QColor &text : {QColor(Qt::white), QColor(20, 20, 20)}) {
        QPalette palette = saved;
        palette.setColor(QPalette::All, QPalette::WindowText, text);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 0, 0));
        palette.setColor(QPalette::All, QPalette::HighlightedText, QColor(0, 0, 255));
        QGuiApplication::setPalette(palette);
        for (const char *name : {"trash", "house", "folder", "externaldrive", "tag", "clock"}) {
            SCOPED_TRACE(testing::Message() << name << " on text " << text.name().toStdString());
            const QIcon icon = SymbolIcon::named(QString::fromLatin1(name));
            EXPECT_EQ(inkOf(icon.pixmap(32, QIcon::Normal)), text);
            EXPECT_EQ(inkOf(icon.pixmap(32, QIcon::Disabled)), QColor(128, 0, 0));
            EXPECT_EQ(inkOf(icon.pixmap(32, QIcon::Selected)), QColor(0, 0, 255));
        }
    }
    QGuiApplication::setPalette(saved);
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
