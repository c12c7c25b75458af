#include "DropImportFakes.h"

#include "fileops/DropImportStaging.h"
#include "support/TempTree.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace DropImportResolver;

TEST(DropImportStagingTest, SanitizedFileNames)
{
    const struct
    {
        QString base;
        QString expected;
    } cases[] = {
        {"Re: plan/notes", "Re plan notes"},
        {"  A\tB", "A B"},
        {"   ", "Fallback"},
        {"///", " "},
        {"a\nb\x01" "c\x7f", "a b c "},
        {"<x>|y*z?\"", " x y z "},
        {QString(120, 'x'), QString(120, 'x')},
        {QString(200, 'y'), QString(120, 'y')},
        {QString(130, QChar(0x00E9)), QString(120, QChar(0x00E9))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sanitizedFileName(c.base, "Fallback"), c.expected) << c.base.toStdString();
    // Grapheme clusters count as one character: e + combining acute stays together.
    QString combined;
    for (int i = 0; i < 130; ++i)
        combined += QStringLiteral("e\u0301");
    EXPECT_EQ(sanitizedFileName(combined, "F").size(), 240);
}

TEST(DropImportStagingTest, UniqueNamesCountFromTwoAndStayWithin255Bytes)
{
    TempTree tree;
    const QString folder = tree.folder("f");
    EXPECT_EQ(uniqueStagedFileURL(folder, "Link", "webloc").fileName(), "Link.webloc");
    tree.file("f/Link.webloc");
    tree.symlink("f/Link 2.webloc", "/nonexistent");
    EXPECT_EQ(uniqueStagedFileURL(folder, "Link", "webloc").fileName(), "Link 3.webloc");

    const QString wide(120, QChar(0x3042)); // 3 bytes each in UTF-8
    const QString name = uniqueStagedFileURL(folder, wide, "webloc").fileName();
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".webloc"));
    EXPECT_TRUE(wide.startsWith(name.chopped(7)));
    tree.file("f/" + name);
    const QString second = uniqueStagedFileURL(folder, wide, "webloc").fileName();
    EXPECT_LE(second.toUtf8().size(), 255);
    EXPECT_TRUE(second.endsWith(" 2.webloc"));
}

TEST(DropImportStagingTest, WebLinksAreNamedByTitleThenHost)
{
    TempTree tree;
    FakeTime time;
    InlineRunner runner;
    const DropImportServices services = testServices(time, runner, nullptr, tree.folder("staging"));
    const QList<QUrl> links = {QUrl("https://example.org/1"), QUrl("https://example.org/2"), QUrl("https:nohost")};
    auto names = [](const QList<QUrl> &files) {
        QStringList list;
        for (const QUrl &url : files)
            list.append(url.fileName());
        return list;
    };
    EXPECT_EQ(names(stageWebLinks(links, std::nullopt, services)),
              QStringList({"example.org.webloc", "example.org 2.webloc", "Link.webloc"}));
    EXPECT_EQ(names(stageWebLinks(links, QString("My page"), services)),
              QStringList({"My page.webloc", "example.org.webloc", "Link.webloc"}));
    EXPECT_EQ(names(stageWebLinks(links.mid(0, 1), QString("  "), services)), QStringList({"Link.webloc"}));
    EXPECT_EQ(names(stageWebLinks(links.mid(0, 1), QString(), services)), QStringList({"example.org.webloc"}));
}

TEST(DropImportStagingTest, ImageWithoutBitmapOrFolderGivesNothingAndLeavesNoFolder)
{
    TempTree tree;
    FakeTime time;
    InlineRunner runner;
    DropImportServices services = testServices(time, runner, nullptr, tree.folder("staging"));
    EXPECT_FALSE(stageImage(QImage(), std::nullopt, services));
    EXPECT_TRUE(stagingFolders(tree.path("staging")).isEmpty());

    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    services.staging = DropStagingArea(tree.path("missing"));
    EXPECT_FALSE(stageImage(image, std::nullopt, services));
    EXPECT_TRUE(stageWebLinks({QUrl("https://x.example/")}, std::nullopt, services).isEmpty());
}

TEST(DropImportStagingTest, StagingFoldersArePrivateAndOnlyOwnOnesAreRemoved)
{
    TempTree tree;
    const DropStagingArea area(tree.folder("base"));
    const auto folder = area.makeStagingDirectory();
    ASSERT_TRUE(folder);
    EXPECT_EQ(QFileInfo(*folder).permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_NE(area.makeStagingDirectory(), folder);
    const QString foreign = tree.folder("base/other");
    area.remove(foreign);
    area.remove(tree.root());
    EXPECT_TRUE(QFileInfo::exists(foreign));
    tree.symlink("outside-link", tree.root());
    QFile::link(tree.root(), *folder + "/link");
    area.remove(*folder);
    EXPECT_FALSE(QFileInfo::exists(*folder));
    EXPECT_TRUE(QFileInfo::exists(foreign)) << "links inside are removed, not followed";
}

} // namespace
