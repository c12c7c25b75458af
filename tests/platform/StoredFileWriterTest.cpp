#include "platform/StoredFileWriter.h"

#include "dropzone/DropZoneManager.h"
#include "fileops/DropImportServices.h"
#include "fileops/DropImportStaging.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include "support/FileSizeLimit.h"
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
    };
    ASSERT_EQ(::chmod(QFile::encodeName(cases[1].path).constData(), 0640), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(cases[2].written).constData(), 0604), 0);
    for (const Case &c : cases) {
        EXPECT_TRUE(StoredFileWriter::replace(QFile::encodeName(c.path), "new content")) << c.name;
        EXPECT_EQ(tree.read(c.written.mid(tree.root().size() + 1)), "new content") << c.name;
        EXPECT_EQ(permissionsOf(c.written), c.mode) << c.name;
    }
    EXPECT_TRUE(QFileInfo(tree.path("link.plist")).isSymLink()) << "the link stays a link";
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"dotfiles", "link.plist", "new.plist", "private.plist"}))
        << "no temporary is left";
}

TEST(StoredFileWriterTest, AFailureLeavesTheOldItemAndSaysWhy)
{
    TempTree tree;
    tree.file("Settings/in the way/keep", "mine");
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
         }},
        {"the settings", true,
         [](const QString &folder, const QString &value) {
             UserDefaults defaults(folder + "/Vellumarch/defaults.plist");
             defaults.setValue("favourites", QStringList({value, "/home"}));
             return defaults.flush();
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
         }},
        {"a staged link", false,
         [](const QString &folder, const QString &value) {
             const QUrl link("https://example.org/" + value);
             return !DropImportResolver::stageWebLinks({link}, value, stagingIn(folder)).isEmpty();
         }},
        {"a staged picture", false,
         [](const QString &folder, const QString &value) {
             QImage image(64, 64, QImage::Format_RGB32);
             image.fill(Qt::darkCyan);
             return DropImportResolver::stageImage(image, value, stagingIn(folder)).has_value();
         }},
    };
    return cases;
}

// The child of the test below: saves one stored file where no file can grow and says whether the
// save reported success. Its own process, as the program's saves need their threads.
TEST(StoredFileWriterChild, DISABLED_SavesOneStoredFile)
{
    const qsizetype index = qEnvironmentVariableIntValue("STORED_FILE_CASE");
    const bool saved = storedFileCases().at(size_t(index)).save(qEnvironmentVariable("STORED_FILE_FOLDER"), "second");
    std::printf("saved=%d\n", int(saved));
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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STORED_FILE_CASE", QString::number(index));
        environment.insert("STORED_FILE_FOLDER", folder);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=StoredFileWriterChild.DISABLED_SavesOneStoredFile", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(child.waitForFinished(60000)) << c.name;
        const QByteArray output = child.readAllStandardOutput();
        ASSERT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << c.name << output.constData();
        EXPECT_TRUE(output.contains("saved=0")) << c.name << ": a save that wrote nothing reported success";
        EXPECT_EQ(contentsOf(folder), before) << c.name;
    }
}

} // namespace
