#include "dropzone/DropZoneManager.h"
#include "dropzone/DropZoneMetadataCodec.h"

#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using FileEntry = DropZoneManager::FileEntry;
using Operation = DropZoneManager::FileOperation;

QDateTime at(int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2026, 2, 3), QTime(hour, minute, second, ms), Qt::UTC);
}

QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class DropZoneStoreTest : public ::testing::Test
{
protected:
    QString folder() const { return tree.path("data/Vellumarch/DropZone"); }
    QString metadataFile() const { return folder() + "/dropzone_metadata.json"; }
    void writeMetadata(const QByteArray &bytes) { tree.file("data/Vellumarch/DropZone/dropzone_metadata.json", bytes); }

    TempTree tree;
    DropZoneManager manager{tree.path("data/Vellumarch/DropZone")};
};

TEST(DropZoneSharedTest, FolderLiesInTheUserDataFolder)
{
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + "/Vellumarch/DropZone";
    EXPECT_EQ(DropZoneManager::shared().dropZoneFolderPath(), expected);
    EXPECT_EQ(&DropZoneManager::shared(), &DropZoneManager::shared());
    EXPECT_FALSE(QFileInfo::exists(expected)); // creating the manager touches nothing
}

TEST_F(DropZoneStoreTest, FirstLaunchCreatesTheFolderAndItsBookkeeping)
{
    manager.ensureDropZoneFolder();
    EXPECT_EQ(entriesIn(folder()), QStringList({".noindex", "README.txt"}));
    EXPECT_EQ(QFileInfo(folder() + "/.noindex").size(), 0);
    const QByteArray readMe = tree.read("data/Vellumarch/DropZone/README.txt");
    EXPECT_EQ(readMe.size(), 382);
    EXPECT_EQ(readMe, DropZoneManager::readMeText());
    EXPECT_FALSE(readMe.endsWith('\n'));
    EXPECT_TRUE(manager.metadata().files.isEmpty());
}

TEST_F(DropZoneStoreTest, AnEditedReadMeStaysAndADeletedOneComesBack)
{
    manager.ensureDropZoneFolder();
    tree.file("data/Vellumarch/DropZone/README.txt", "my notes");
    manager.ensureDropZoneFolder();
    EXPECT_EQ(tree.read("data/Vellumarch/DropZone/README.txt"), "my notes");
    QFile::remove(folder() + "/README.txt");
    manager.ensureDropZoneFolder();
    EXPECT_EQ(tree.read("data/Vellumarch/DropZone/README.txt"), DropZoneManager::readMeText());
}

TEST_F(DropZoneStoreTest, FolderThatCannotBeCreatedIsLoggedAndStopsThere)
{
    tree.file("blocker", "a file where a folder is needed");
    DropZoneManager blocked(tree.path("blocker/DropZone"));
    testing::internal::CaptureStderr();
    blocked.ensureDropZoneFolder();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.rfind("[DropZoneManager] フォルダ作成失敗: ", 0), 0u) << output;
}

TEST_F(DropZoneStoreTest, RoundTripWritesSortedPrettyJsonWithWholeSeconds)
{
    manager.ensureDropZoneFolder();
    manager.modifyMetadata([](DropZoneManager::Metadata &m) {
        m.files.insert("b.txt", FileEntry{QString("/home/u/Docs/b.txt"), at(9, 30, 15, 750), Operation::Move});
        m.files.insert("a.txt", FileEntry{std::nullopt, at(10, 0, 0), Operation::Copy});
    });
    ASSERT_TRUE(manager.saveMetadata());
    const QByteArray json = tree.read("data/Vellumarch/DropZone/dropzone_metadata.json");
    EXPECT_LT(json.indexOf("\"a.txt\""), json.indexOf("\"b.txt\""));
    const qsizetype b = json.indexOf("\"b.txt\"");
    EXPECT_LT(json.indexOf("\"addedDate\"", b), json.indexOf("\"operation\"", b));
    EXPECT_LT(json.indexOf("\"operation\"", b), json.indexOf("\"originalPath\"", b));
    EXPECT_TRUE(json.contains("\"2026-02-03T09:30:15Z\""));
    EXPECT_TRUE(json.contains("\n    ")); // pretty printed
    EXPECT_EQ(json.count("originalPath"), 1); // absent paths are left out, never null

    DropZoneManager reader(folder());
    reader.loadMetadata();
    ASSERT_EQ(reader.metadata().files.size(), 2);
    EXPECT_EQ(reader.metadata().files["b.txt"].addedDate, at(9, 30, 15)); // truncated
    EXPECT_EQ(reader.metadata().files["b.txt"].originalPath, QString("/home/u/Docs/b.txt"));
    EXPECT_FALSE(reader.metadata().files["a.txt"].originalPath);
    EXPECT_EQ(reader.metadata().files["a.txt"].operation, Operation::Copy);
}

TEST_F(DropZoneStoreTest, ReaderAcceptsNullPathsFractionsAndUnknownMembers)
{
    writeMetadata(R"({"files": {"x.pdf": {"addedDate": "2026-02-03T09:30:15.250Z", "operation": "move",
                      "originalPath": null, "extra": 1}}, "version": 3})");
    manager.loadMetadata();
    ASSERT_TRUE(manager.entryForFileName("x.pdf"));
    EXPECT_FALSE(manager.entryForFileName("x.pdf")->originalPath);
    EXPECT_EQ(manager.entryForFileName("x.pdf")->addedDate, at(9, 30, 15, 250));
}

// Unreadable is not empty: one bad entry loses only itself, and the file as it was is kept
// aside before the next save replaces it.
TEST_F(DropZoneStoreTest, OneCorruptEntryLosesOnlyItselfAndTheFileIsKeptAside)
{
    const QByteArray original = R"({"files": {
        "good.txt": {"addedDate": "2026-02-03T09:30:15Z", "operation": "move", "originalPath": "/a/good.txt"},
        "bad.txt": {"addedDate": "2026-02-03T09:30:15Z", "operation": "teleport"},
        "undated.txt": {"operation": "copy"},
        "../escape": {"addedDate": "2026-02-03T09:30:15Z", "operation": "copy"}}})";
    writeMetadata(original);
    testing::internal::CaptureStderr();
    manager.loadMetadata();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("[DropZoneManager] メタデータ読み込み失敗: "), std::string::npos);
    EXPECT_EQ(manager.metadata().files.keys(), QStringList({"good.txt"}));

    ASSERT_TRUE(manager.saveMetadata());
    // Beside the drop-zone folder, where neither the pane nor the quit clean-up sees it.
    EXPECT_EQ(manager.keptAsideFolderPath(), tree.path("data/Vellumarch"));
    EXPECT_TRUE(QDir(folder()).entryList({"*.corrupt-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    const QStringList aside = QDir(manager.keptAsideFolderPath()).entryList({"dropzone_metadata.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(tree.read("data/Vellumarch/" + aside.first()), original);
    ASSERT_TRUE(manager.saveMetadata()); // kept aside once, not on every save
    EXPECT_EQ(QDir(manager.keptAsideFolderPath()).entryList({"dropzone_metadata.json.corrupt-*"}, QDir::Files).size(), 1);
}

TEST_F(DropZoneStoreTest, TruncatedOrForeignFilesReadAsEmptyAndAreKept)
{
    const QByteArray cases[] = {
        R"({"files": {"a.txt": {"addedDate": "2026-02-03T09:30:15Z", "operation": "mo)",
        "not json at all", R"({"entries": {}})"};
    // One after another, most likely within one second: each copy keeps its own name.
    QList<QByteArray> keptSoFar;
    for (const QByteArray &content : cases) {
        writeMetadata(content);
        testing::internal::CaptureStderr();
        manager.loadMetadata();
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(output.rfind("[DropZoneManager] メタデータ読み込み失敗: ", 0), 0u) << output;
        EXPECT_TRUE(manager.metadata().files.isEmpty());
        EXPECT_EQ(tree.read("data/Vellumarch/DropZone/dropzone_metadata.json"), content); // untouched
        ASSERT_TRUE(manager.saveMetadata());
        keptSoFar.append(content);
        QList<QByteArray> kept;
        for (const QString &name : QDir(manager.keptAsideFolderPath()).entryList({"*.corrupt-*"}, QDir::Files))
            kept.append(tree.read("data/Vellumarch/" + name));
        EXPECT_EQ(QSet<QByteArray>(kept.begin(), kept.end()), QSet<QByteArray>(keptSoFar.begin(), keptSoFar.end()));
        EXPECT_EQ(kept.size(), keptSoFar.size()) << content.constData();
    }
}

// No file, and a link whose file is not made yet: an empty record, and the next save makes the
// file (behind the link, which stays).
TEST_F(DropZoneStoreTest, MissingFileIsAnEmptyRecordWithoutALogLine)
{
    for (const bool behindALink : {false, true}) {
        const QString target = tree.path("dotfiles/dropzone_metadata.json");
        if (behindALink) {
            tree.folder("dotfiles");
            tree.symlink("data/Vellumarch/DropZone/dropzone_metadata.json", target);
        }
        manager.modifyMetadata([](DropZoneManager::Metadata &m) { m.files.insert("x", FileEntry{{}, at(1, 0, 0), Operation::Copy}); });
        testing::internal::CaptureStderr();
        manager.loadMetadata();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "behind a link " << behindALink;
        EXPECT_TRUE(manager.metadata().files.isEmpty()) << "behind a link " << behindALink;
        EXPECT_FALSE(QFileInfo::exists(metadataFile())) << "behind a link " << behindALink;
    }
    manager.modifyMetadata([](DropZoneManager::Metadata &m) { m.files.insert("x", FileEntry{{}, at(1, 0, 0), Operation::Copy}); });
    EXPECT_TRUE(manager.saveMetadata());
    EXPECT_TRUE(QFileInfo(metadataFile()).isSymLink());
    DropZoneManager reader(folder());
    reader.loadMetadata();
    EXPECT_TRUE(reader.metadata().files.contains("x"));
    EXPECT_EQ(entriesIn(tree.path("data/Vellumarch")), QStringList({"DropZone"})) << "nothing kept aside";
}

TEST_F(DropZoneStoreTest, FailedSaveIsLoggedAndKeepsTheRecord)
{
    manager.modifyMetadata([](DropZoneManager::Metadata &m) { m.files.insert("x", FileEntry{{}, at(1, 0, 0), Operation::Copy}); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.saveMetadata()); // the folder does not exist
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.rfind("[DropZoneManager] メタデータ保存失敗: ", 0), 0u) << output;
    EXPECT_EQ(manager.metadata().files.size(), 1);
}

TEST_F(DropZoneStoreTest, MembershipComparesWholeComponents)
{
    EXPECT_TRUE(manager.containsPath(folder()));
    EXPECT_TRUE(manager.containsPath(folder() + "/sub/item.txt"));
    EXPECT_FALSE(manager.containsPath(folder() + "2/item.txt"));
    EXPECT_FALSE(manager.containsPath(tree.path("data/Vellumarch/Drop")));
    EXPECT_TRUE(DropZoneManager::hiddenFileNames().contains(QString("Icon\r")));
    EXPECT_FALSE(DropZoneManager::hiddenFileNames().contains(QString("readme.txt")));
}

} // namespace
