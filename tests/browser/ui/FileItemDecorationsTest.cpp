#include "browser/FileItem.h"
#include "browser/FileItemThumbnails.h"
#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

class FileItemDecorationsTest : public testing::Test
{
protected:
    FileItemPtr item(const QString &path) { return FileItem::make(QUrl::fromLocalFile(path)); }
    // Writes tags as another program would: straight into the attribute.
    static bool setEntriesElsewhere(const QString &path, const QStringList &entries)
    {
        return TagAttribute::write(QFile::encodeName(path), entries) == 0;
    }

    TempTree tree;
    FakeTime time;
};

TEST_F(FileItemDecorationsTest, TagAnswersAreReusedForOneSecondAndWithinOneGeneration)
{
    const QString path = tree.file("file.txt", "x");
    if (!setEntriesElsewhere(path, {"Red\n6"}))
        GTEST_SKIP() << "no user extended attributes here";
    const FileItemPtr file = item(path);
    FileItemDecorations &caches = file->decorations();
    EXPECT_EQ(caches.tagColors(*file, time), TagColorList{TagColor::Red});
    EXPECT_FALSE(caches.hasAdditionalTagNames(*file, time));

    // Another program changes the tags: the cache answers for up to a second.
    ASSERT_TRUE(setEntriesElsewhere(path, {"Blue\n4", "Work"}));
    time.advance(999);
    EXPECT_EQ(caches.tagColors(*file, time), TagColorList{TagColor::Red});
    EXPECT_FALSE(caches.hasAdditionalTagNames(*file, time));
    time.advance(2);
    EXPECT_EQ(caches.tagColors(*file, time), TagColorList{TagColor::Blue});
    EXPECT_TRUE(caches.hasAdditionalTagNames(*file, time));

    // A write through the tag manager shows at once, whatever the age of the cache.
    ASSERT_TRUE(TagManager::shared().setTags({"Green"}, file->url()));
    EXPECT_EQ(caches.tagColors(*file, time), TagColorList{TagColor::Green});
    EXPECT_FALSE(caches.hasAdditionalTagNames(*file, time));
}

TEST_F(FileItemDecorationsTest, TintedIconsFollowTheFirstColour)
{
    const QString path = tree.file("file.txt", "x");
    const FileItemPtr file = item(path);
    FileItemDecorations &caches = file->decorations();
    EXPECT_EQ(caches.tintedIcon(*file, time).cacheKey(), file->icon().cacheKey()) << "no colours: the plain icon";
    if (!setEntriesElsewhere(path, {"Red\n6"}))
        GTEST_SKIP() << "no user extended attributes here";
    time.advance(1000);
    const QIcon red = caches.tintedIcon(*file, time);
    EXPECT_NE(red.cacheKey(), file->icon().cacheKey());
    time.advance(1000);
    EXPECT_EQ(caches.tintedIcon(*file, time).cacheKey(), red.cacheKey()) << "same colours keep the tint";

    ASSERT_TRUE(setEntriesElsewhere(path, {"Blue\n4"}));
    time.advance(1000);
    const QIcon blue = caches.tintedLargeIcon(*file, time);
    EXPECT_NE(caches.tintedIcon(*file, time).cacheKey(), red.cacheKey());
    const QColor centre = blue.pixmap(QSize(64, 64), 1.0).toImage().pixelColor(32, 32);
    if (centre.alpha() == 255) {
        EXPECT_GT(centre.blue(), centre.red());
    }

    ASSERT_TRUE(setEntriesElsewhere(path, {"Work"}));
    time.advance(1000);
    EXPECT_EQ(caches.tintedIcon(*file, time).cacheKey(), file->icon().cacheKey());
}

TEST_F(FileItemDecorationsTest, IconsOfFoldersGoneOrInProgressAndOfAliases)
{
    const QString folder = tree.folder("folder");
    const FileItemPtr gone = item(folder);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(gone->icon().name(), QStringLiteral("folder"));
    EXPECT_FALSE(gone->icon().isNull());
    const FileItemPtr placeholder = FileItem::makeInProgressPlaceholder(QUrl::fromLocalFile(tree.folder("x")), true);
    EXPECT_FALSE(placeholder->icon().isNull());

    tree.folder("target");
    const FileItemPtr alias = item(tree.symlink("alias", tree.path("target")));
    ASSERT_TRUE(alias->isAlias());
    EXPECT_TRUE(alias->icon().name().isEmpty()) << "composed, not the theme's own icon";
    EXPECT_EQ(alias->icon().cacheKey(), alias->icon().cacheKey()) << "made once";
    const FileItemPtr fileAlias = item(tree.symlink("fileAlias", tree.file("plain.txt", "x")));
    EXPECT_FALSE(fileAlias->icon().name().isEmpty()) << "aliases to files keep the theme icon";
}

TEST_F(FileItemDecorationsTest, ThumbnailCapabilitiesFollowTheType)
{
    struct Case
    {
        const char *name;
        bool image;
        bool document;
        bool movieOrAudio;
    };
    const std::vector<Case> cases = {
        {"photo.jpg", true, false, false},    {"clip.mp4", true, false, true},
        {"song.mp3", false, false, true},     {"paper.pdf", false, true, false},
        {"notes.txt", false, true, false},    {"archive.zip", false, false, false},
        {"font.ttf", false, false, false},    {"disk.iso", false, false, false},
        {"card.vcf", false, false, false},    {"event.ics", false, false, false},
        {"site.webloc", false, false, false}, {"shortcut.url", false, false, false},
    };
    for (const Case &c : cases) {
        const FileItemPtr file = item(tree.file(c.name, "x"));
        EXPECT_EQ(FileItemThumbnails::canGenerateThumbnail(*file), c.image) << c.name;
        EXPECT_EQ(FileItemThumbnails::allowsDocumentThumbnail(*file), c.document) << c.name;
        EXPECT_EQ(FileItemThumbnails::isMovieOrAudio(*file), c.movieOrAudio) << c.name;
    }
    const FileItemPtr folder = item(tree.folder("pictures.jpg"));
    EXPECT_FALSE(FileItemThumbnails::canGenerateThumbnail(*folder));
    EXPECT_FALSE(FileItemThumbnails::allowsDocumentThumbnail(*folder));
}

TEST_F(FileItemDecorationsTest, ThumbnailKeysAndRealPictures)
{
    EXPECT_EQ(FileItemThumbnails::thumbnailKey("/a/b.jpg", 16, {}), QStringLiteral("/a/b.jpg|16|"));
    EXPECT_EQ(FileItemThumbnails::thumbnailKey("/a/b.jpg", 16.5, {TagColor::Red, TagColor::None, TagColor::Blue}),
              QStringLiteral("/a/b.jpg|17|6,4"));
    EXPECT_EQ(FileItemThumbnails::contentThumbnailKey("/m.mov", 64, 2), QStringLiteral("content|/m.mov|64|2"));

    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString png = tree.path("picture.png");
    ASSERT_TRUE(picture.save(png));
    const QString pdf = tree.path("paper.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.fillRect(painter.viewport(), Qt::blue);
    }
    QImage fromPng, fromPdf;
    bool folderAnswered = false;
    FileItemThumbnails::generateThumbnail(*item(png), {}, 16, [&](const QImage &image) { fromPng = image; });
    FileItemThumbnails::generateVideoThumbnail(*item(pdf), 32, [&](const QImage &image) { fromPdf = image; });
    FileItemThumbnails::generateThumbnail(*item(tree.folder("f")), {}, 16,
                                          [&](const QImage &image) { folderAnswered = image.isNull(); });
    EXPECT_TRUE(folderAnswered) << "answered at once";
    ASSERT_TRUE(waitUntil([&] { return !fromPng.isNull() && !fromPdf.isNull(); }));
    const qreal scale = FileItemThumbnails::screenScale();
    EXPECT_EQ(fromPng.width(), qRound(16 * scale));
    EXPECT_EQ(fromPng.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(fromPdf.height(), qRound(32 * scale));
    EXPECT_GT(fromPdf.pixelColor(fromPdf.width() / 2, fromPdf.height() / 2).blue(), 200);
}

} // namespace
