#include "platform/StoredFileWriter.h"

#include "dropzone/DropZoneManager.h"
#include "fileops/DropImportServices.h"
#include "fileops/DropImportStaging.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/TemporaryName.h"
#include "platform/UserDefaults.h"

#include "support/FileSizeLimit.h"
#include "support/PermissionlessFileSystem.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

// Every entry below folder, hidden ones included, with its content: what a failed save must
// leave exactly as it found.
std::map<std::string, std::string> contentsOf(const QString &folder)
{
    std::map<std::string, std::string> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        contents[QDir(folder).relativeFilePath(file.fileName()).toStdString()] =
            file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<folder>";
    }
    return contents;
}

mode_t permissionsOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

TEST(StoredFileWriterTest, ReplacesWholeAndKeepsWhatTheFileWas)
{
    TempTree tree;
    const mode_t umask = ::umask(022);
    ::umask(umask);
    tree.folder("dotfiles");
    tree.symlink("dotfiles/hop.plist", "chained.plist");
    // A settings folder that is a link into another tree, whose files are links by "../..":
    // the kernel takes ".." from the folder linked to, not from the link's own text.
    tree.folder("elsewhere/config/Vellumarch");
    tree.symlink("home/.config", "../elsewhere/config");
    tree.symlink("elsewhere/config/Vellumarch/defaults.plist", "../../shared/defaults.plist");
    tree.symlink("elsewhere/config/Vellumarch/later.plist", "../../shared/later.plist");
    struct Case
    {
        const char *name;
        QString path;        // what is written to
        QString written;     // the file that then holds the content
        mode_t mode;
    };
    const Case cases[] = {
        {"a new file", tree.path("new.plist"), tree.path("new.plist"), 0666 & ~umask},
        {"a file with its own mode", tree.file("private.plist", "old"), tree.path("private.plist"), 0640},
        {"a link to the file", tree.symlink("link.plist", tree.file("dotfiles/target.plist", "old")),
         tree.path("dotfiles/target.plist"), 0604},
        {"a link to a file not made yet", tree.symlink("later.plist", tree.path("dotfiles/later.plist")),
         tree.path("dotfiles/later.plist"), 0666 & ~umask},
        {"a relative link to a link to a file not made yet",
         tree.symlink("chain.plist", "dotfiles/hop.plist"),
         tree.path("dotfiles/chained.plist"), 0666 & ~umask},
        {"a link by ../.. reached through a linked folder", tree.path("home/.config/Vellumarch/defaults.plist"),
         tree.file("elsewhere/shared/defaults.plist", "old"), 0640},
        {"a link by ../.. through a linked folder to a file not made yet", tree.path("home/.config/Vellumarch/later.plist"),
         tree.path("elsewhere/shared/later.plist"), 0666 & ~umask},
    };
    ASSERT_EQ(::chmod(QFile::encodeName(cases[1].path).constData(), 0640), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(cases[2].written).constData(), 0604), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(cases[5].written).constData(), 0640), 0);
    for (const Case &c : cases) {
        EXPECT_TRUE(StoredFileWriter::replace(QFile::encodeName(c.path), "new content")) << c.name;
        EXPECT_EQ(tree.read(c.written.mid(tree.root().size() + 1)), "new content") << c.name;
        EXPECT_EQ(permissionsOf(c.written), c.mode) << c.name;
    }
    for (const char *link : {"link.plist", "later.plist", "chain.plist", "dotfiles/hop.plist",
                             "elsewhere/config/Vellumarch/defaults.plist", "elsewhere/config/Vellumarch/later.plist"})
        EXPECT_TRUE(QFileInfo(tree.path(link)).isSymLink()) << link << " stays a link";
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"chain.plist", "dotfiles", "elsewhere", "home", "later.plist", "link.plist", "new.plist",
                           "private.plist"}))
        << "no temporary is left";
    EXPECT_EQ(QDir(tree.path("home")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".config"}))
        << "nothing where the links' text points";
    EXPECT_EQ(QDir(tree.path("elsewhere/shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"defaults.plist", "later.plist"}));
}

TEST(StoredFileWriterTest, AFailureLeavesTheOldItemAndSaysWhy)
{
    TempTree tree;
    tree.file("Settings/in the way/keep", "mine");
    tree.symlink("Settings/folder.plist", "in the way");
    tree.symlink("Settings/loop.plist", "round.plist");
    tree.symlink("Settings/round.plist", "loop.plist");
    const auto before = contentsOf(tree.root());
    struct Case
    {
        const char *name;
        QString path;
        int error;
    };
    const Case cases[] = {
        {"a missing folder", tree.path("Missing/defaults.plist"), ENOENT},
        {"a folder at the name", tree.path("Settings/in the way"), EISDIR},
        {"a link to a folder", tree.path("Settings/folder.plist"), EISDIR},
        {"a loop of links", tree.path("Settings/loop.plist"), ELOOP},
    };
    for (const Case &c : cases) {
        errno = 0;
        EXPECT_FALSE(StoredFileWriter::replace(QFile::encodeName(c.path), "new content")) << c.name;
        EXPECT_EQ(errno, c.error) << c.name;
    }
    EXPECT_EQ(contentsOf(tree.root()), before);
}

TEST(StoredFileWriterTest, AFullDiskLeavesTheOldFile)
{
    ScratchVolume volume(1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    const QByteArray old(4096, 'o');
    QFile stored(volume.path("defaults.plist"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly) && stored.write(old) == old.size() && stored.flush());
    stored.close();
    // The rest of the volume filled, as a person's full disk is.
    QFile filler(volume.path("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(64 * 1024, 'f');
    while (filler.write(block) > 0) {
    }
    filler.close();
    const auto before = contentsOf(volume.path());

    errno = 0;
    EXPECT_FALSE(StoredFileWriter::replace(QFile::encodeName(stored.fileName()), QByteArray(8192, 'n')));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(contentsOf(volume.path()), before);
}

struct StoredFileCase
{
    const char *name;
    bool hasAnOldFile; // a staged import always writes a new file in a new folder
    std::function<bool(const QString &folder, const QString &value)> save;
    // Whether what is stored in folder reads back as value; none for a staged import, which
    // names its file anew each time.
    std::function<bool(const QString &folder, const QString &value)> holds;
};

DropImportServices stagingIn(const QString &folder)
{
    DropImportServices services;
    services.wallClock = &Clock::system();
    services.staging = DropStagingArea(folder);
    return services;
}

// Each stored file of the program, saved by the part that keeps it.
const std::vector<StoredFileCase> &storedFileCases()
{
    static const std::vector<StoredFileCase> cases = {
        {"the writer itself", true,
         [](const QString &folder, const QString &value) {
             return StoredFileWriter::replace(QFile::encodeName(folder + "/file"), value.toUtf8());
         },
         [](const QString &folder, const QString &value) {
             QFile file(folder + "/file");
             return file.open(QIODevice::ReadOnly) && file.readAll() == value.toUtf8();
         }},
        {"the settings", true,
         [](const QString &folder, const QString &value) {
             UserDefaults defaults(folder + "/Vellumarch/defaults.plist");
             defaults.setValue("favourites", QStringList({value, "/home"}));
             return defaults.flush();
         },
         [](const QString &folder, const QString &value) {
             const UserDefaults defaults(folder + "/Vellumarch/defaults.plist");
             return defaults.stringArrayForKey("favourites") == QStringList({value, "/home"});
         }},
        {"the drop zone's metadata", true,
         [](const QString &folder, const QString &value) {
             DropZoneManager zone(folder + "/DropZone");
             zone.ensureDropZoneFolder();
             zone.modifyMetadata([&](DropZoneManager::Metadata &metadata) {
                 metadata.files.insert(value, {"/home/user/" + value, QDateTime::currentDateTimeUtc(),
                                               DropZoneManager::FileOperation::Move});
             });
             return zone.saveMetadata();
         },
         [](const QString &folder, const QString &value) {
             DropZoneManager zone(folder + "/DropZone");
             zone.loadMetadata();
             return zone.metadata().files.contains(value);
         }},
        {"a staged link", false,
         [](const QString &folder, const QString &value) {
             const QUrl link("https://example.org/" + value);
             return !DropImportResolver::stageWebLinks({link}, value, stagingIn(folder)).isEmpty();
         },
         {}},
        {"a staged picture", false,
         [](const QString &folder, const QString &value) {
             QImage image(64, 64, QImage::Format_RGB32);
             image.fill(Qt::darkCyan);
             return DropImportResolver::stageImage(image, value, stagingIn(folder)).has_value();
         },
         {}},
    };
    return cases;
}

// Starts child (set up by the caller) as the child below for the case at index, saving in
// folder, and returns what it printed.
QByteArray saveInChild(QProcess &child, size_t index, const QString &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("STORED_FILE_CASE", QString::number(index));
    environment.insert("STORED_FILE_FOLDER", folder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=StoredFileWriterChild.DISABLED_SavesOneStoredFile", "--gtest_also_run_disabled_tests"});
    EXPECT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << output.constData();
    return output;
}

// The child of the tests below: saves one stored file where the test made the file system hard
// to write to and says whether the save reported success, and whether the system-call filter is in
// force. Its own process, as the program's saves need their threads.
TEST(StoredFileWriterChild, DISABLED_SavesOneStoredFile)
{
    const qsizetype index = qEnvironmentVariableIntValue("STORED_FILE_CASE");
    const bool saved = storedFileCases().at(size_t(index)).save(qEnvironmentVariable("STORED_FILE_FOLDER"), "second");
    std::printf("saved=%d filtered=%d\n", int(saved), int(permissionlessFileSystemInForce()));
    std::fflush(stdout);
    std::_Exit(0);
}

// Each stored file saved once with room and then again where no write can succeed: the save
// says it failed, the old file stays byte for byte and nothing is left beside it. A staged
// import has no old file: it reports nothing and leaves nothing.
TEST(StoredFileWriterTest, EveryStoredFileSurvivesAFailedWrite)
{
    const std::vector<StoredFileCase> &cases = storedFileCases();
    for (size_t index = 0; index < cases.size(); ++index) {
        const StoredFileCase &c = cases[index];
        TempTree tree;
        const QString folder = tree.folder("store");
        if (c.hasAnOldFile) {
            ASSERT_TRUE(c.save(folder, "first")) << c.name;
        }
        const auto before = contentsOf(folder);

        QProcess child;
        limitFileSizeToZero(child);
        const QByteArray output = saveInChild(child, index, folder);
        EXPECT_TRUE(output.contains("saved=0")) << c.name << ": a save that wrote nothing reported success";
        EXPECT_EQ(contentsOf(folder), before) << c.name;
    }
}

// Each stored file saved again where the file system keeps no Unix permissions and makes no
// unnamed files (a home folder on a FUSE vfat volume): the permission copy that it refuses does
// not fail the save, the new content is there whole, and the named temporary is gone.
TEST(StoredFileWriterTest, EveryStoredFileSavesWhereTheFileSystemKeepsNoPermissions)
{
    const std::vector<StoredFileCase> &cases = storedFileCases();
    for (size_t index = 0; index < cases.size(); ++index) {
        const StoredFileCase &c = cases[index];
        TempTree tree;
        const QString folder = tree.folder("store");
        if (c.hasAnOldFile) {
            ASSERT_TRUE(c.save(folder, "first")) << c.name;
        }

        QProcess child;
        actAsPermissionlessFileSystem(child);
        const QByteArray output = saveInChild(child, index, folder);
        if (!output.contains("filtered=1"))
            GTEST_SKIP() << "this machine cannot filter a child's system calls (seccomp)";
        EXPECT_TRUE(output.contains("saved=1")) << c.name << ": " << output.constData();
        if (c.holds) {
            EXPECT_TRUE(c.holds(folder, "second")) << c.name;
        }
        for (const auto &[name, content] : contentsOf(folder))
            EXPECT_FALSE(TemporaryName::isTemporary(FilePath::lastComponent(QByteArray::fromStdString(name))))
                << c.name << ": " << name << " left";
    }
}

} // namespace
