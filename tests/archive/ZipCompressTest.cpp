#include "archive/ArchiveUtilities.h"
#include "archive/CleanArchiveManager.h"
#include "browser/FileItem.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemRecords.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/ToolProcess.h"

#include "ArchiveTestSupport.h"
#include "support/TempTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ArchiveTestSupport;

namespace {

class ZipCompressTest : public testing::Test
{
protected:
    // Names that are not UTF-8 are beyond QDir's removal.
    void TearDown() override { ArchiveUtilities::removeItemIgnoringErrors(urlOf(root())); }

    QByteArray root() const { return bytes(tree.root()); }
    QByteArray at(const QByteArray &relative) const { return root() + '/' + relative; }
    QUrl urlAt(const QByteArray &relative) const { return urlOf(at(relative)); }
    QByteArray archive() const { return at(".Vellumarch-test.zip.partial"); }

    CleanArchiveManager::CompressResult compress(const QList<QByteArray> &items, bool clean,
                                                 const std::optional<QString> &password = std::nullopt,
                                                 CleanArchiveManager::CompressCallbacks callbacks = {})
    {
        QList<QUrl> urls;
        for (const QByteArray &item : items)
            urls << urlAt(item);
        return manager.compress(urls, urlOf(archive()), password, clean, callbacks);
    }

    TempTree tree;
    CleanArchiveManager manager;
};

} // namespace

// The archive holds exactly the member list, byte for byte, whatever the names look like.
TEST_F(ZipCompressTest, ArchiveHoldsTheMembersByteForByte)
{
    const QList<QByteArray> names{"with space", "(paren", "[1]", "st*r", " outer blanks ", "日本語.txt",
                                  "\x93\xfa\x96\x7b.txt"};
    ::mkdir(at("F").constData(), 0755);
    for (const QByteArray &name : names)
        writeFile(at("F/" + name), name);
    writeFile(at("F/stXr"), "must not match the star");
    ASSERT_EQ(::symlink("/etc", at("F/link").constData()), 0);

    QList<std::pair<QByteArray, qint64>> added;
    CleanArchiveManager::CompressCallbacks callbacks;
    callbacks.onMemberAdded = [&](const QByteArray &member, qint64 size) { added.append({member, size}); };
    const auto result = compress({"F"}, false, std::nullopt, callbacks);
    ASSERT_TRUE(result.succeeded) << result.message.toStdString();

    FileError error;
    const QList<QByteArray> expected = manager.collectMemberPaths({urlAt("F")}, false, error);
    EXPECT_EQ(zipMembers(archive()), expected);
    EXPECT_TRUE(expected.contains("F/\x93\xfa\x96\x7b.txt"));
    // Progress comes for names the tool prints as listed; a CP932 name too, since lines are bytes.
    EXPECT_TRUE(std::find(added.cbegin(), added.cend(), std::pair<QByteArray, qint64>{"F/\x93\xfa\x96\x7b.txt", 8})
                != added.cend());
}

TEST_F(ZipCompressTest, CleanArchiveHasNoMetadata)
{
    ::mkdir(at("F").constData(), 0755);
    ::mkdir(at("F/__MACOSX").constData(), 0755);
    writeFile(at("F/.DS_Store"));
    writeFile(at("F/._doc"));
    writeFile(at("F/__MACOSX/._doc"));
    writeFile(at("F/doc"));
    const auto result = compress({"F"}, true);
    ASSERT_TRUE(result.succeeded) << result.message.toStdString();
    EXPECT_EQ(zipMembers(archive()), (QList<QByteArray>{"F/", "F/doc"}));
}

TEST_F(ZipCompressTest, RefusalsStartNoTool)
{
    writeFile(at(".DS_Store"));
    int processChanges = 0;
    CleanArchiveManager::CompressCallbacks callbacks;
    callbacks.onProcessChange = [&](const std::shared_ptr<ToolProcess> &) { ++processChanges; };

    const auto empty = manager.compress({}, urlOf(archive()), std::nullopt, false, callbacks);
    EXPECT_FALSE(empty.succeeded);
    EXPECT_EQ(empty.message, L10n::text(QStringLiteral("archive.error.noInput")));

    const auto metadataOnly = compress({".DS_Store"}, true, std::nullopt, callbacks);
    EXPECT_FALSE(metadataOnly.succeeded);
    EXPECT_EQ(metadataOnly.message, L10n::text(QStringLiteral("archive.error.noFiles")));

    callbacks.isCancelled = [] { return true; };
    const auto cancelled = compress({".DS_Store"}, false, std::nullopt, callbacks);
    EXPECT_FALSE(cancelled.succeeded);
    EXPECT_EQ(cancelled.message, QStringLiteral("cancelled"));

    EXPECT_EQ(processChanges, 0);
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(archive())));
}

TEST_F(ZipCompressTest, WalkAndStartFailuresReportTheError)
{
    writeFile(at("here"));
    int ended = 0;
    CleanArchiveManager::CompressCallbacks callbacks;
    callbacks.onProcessChange = [&](const std::shared_ptr<ToolProcess> &tool) { ended += tool ? 0 : 1; };

    const auto gone = compress({"here", "gone"}, false, std::nullopt, callbacks);
    EXPECT_FALSE(gone.succeeded);
    EXPECT_TRUE(gone.message.contains(QLatin1String("gone"))) << gone.message.toStdString();

    manager.setZipProgram(QStringLiteral("/nonexistent/zip"));
    const auto noTool = compress({"here"}, false, std::nullopt, callbacks);
    EXPECT_FALSE(noTool.succeeded);
    EXPECT_FALSE(noTool.message.isEmpty());
    EXPECT_EQ(ended, 2);
}

TEST_F(ZipCompressTest, ToolFailureReturnsItsOutput)
{
    writeFile(at("doc"));
    ::mkdir(at("blocker.zip.partial").constData(), 0755);
    // The archive path is a folder: zip cannot write it.
    const auto result = manager.compress({urlAt("doc")}, urlAt("blocker.zip.partial"), std::nullopt, false);
    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(result.message.trimmed().isEmpty());
}

// Success or failure, the tool's scratch folder is gone and a new archive has the usual mode.
TEST_F(ZipCompressTest, TheArchiveGetsTheUsualModeAndNoScratchIsLeft)
{
    writeFile(at("doc"));
    ASSERT_TRUE(compress({"doc"}, false).succeeded);
    struct stat info;
    ASSERT_EQ(::stat(archive().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, ArchiveUtilities::defaultFolderMode() & 0666);

    ::mkdir(at("blocker.zip.partial").constData(), 0755);
    EXPECT_FALSE(manager.compress({urlAt("doc")}, urlAt("blocker.zip.partial"), std::nullopt, false).succeeded);
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".Vellumarch-test.zip.partial", "blocker.zip.partial", "doc"}));
}

// The tool's working folder, and then the finished archive under its working name, are held
// for as long as they are in use: a listing of their folder meanwhile keeps them. An archive the
// caller lets go without placing it keeps its record, which proves it a leftover once this
// process has ended; while it runs, the archive stays.
TEST_F(ZipCompressTest, AListingKeepsTheWorkingItemsOfARunningCompression)
{
    writeFile(at("doc"), "contents");
    const QByteArray partial = at(ArchiveWorkingName::forPartialArchive());
    const auto listFolder = [&] {
        FileItem::make(urlOf(root()))->children(true);
        return QDir(QFile::decodeName(root())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    QStringList whileRunning;
    QByteArrayList recordedFirstMembers; // of the scratch folder's record
    CleanArchiveManager::CompressCallbacks callbacks;
    callbacks.onProcessChange = [&](const std::shared_ptr<ToolProcess> &tool) {
        if (!tool)
            return;
        whileRunning = listFolder();
        for (const WorkingItemRecords::Entry &entry : *WorkingItemRecords::shared().current())
            if (!entry.record.scratchArchiveName.isEmpty())
                recordedFirstMembers << entry.record.scratchFirstMember;
    };
    CleanArchiveManager::CompressResult result = manager.compress({urlAt("doc")}, urlOf(partial), std::nullopt,
                                                                  false, callbacks);
    ASSERT_TRUE(result.succeeded) << result.message.toStdString();
    ASSERT_EQ(whileRunning.size(), 2) << whileRunning.join(' ').toStdString();
    EXPECT_TRUE(whileRunning.contains(QLatin1String("doc")));
    EXPECT_TRUE(whileRunning.filter(QStringLiteral(".Vellumarch-scratch-")).size() == 1) << whileRunning.join(' ').toStdString();

    const QString partialName = QFile::decodeName(FilePath::lastComponent(partial));
    EXPECT_EQ(listFolder(), (QStringList{partialName, "doc"}));
    EXPECT_EQ(zipMembers(partial), QList<QByteArray>{"doc"});
    // What the tool wrote starts with the member the record names.
    EXPECT_EQ(recordedFirstMembers, QByteArrayList{"doc"});
    result.archiveLock.reset();
    EXPECT_EQ(listFolder(), (QStringList{partialName, "doc"}));
    const WorkingItemRecords::Snapshot records = WorkingItemRecords::shared().current();
    EXPECT_TRUE(std::any_of(records->begin(), records->end(),
                            [&](const WorkingItemRecords::Entry &entry) { return entry.record.path == partial; }));
}

// From the tool's first reported member on, the scratch folder's record names the tool's scratch
// file, the only file there, and the archive that leaves the folder is that very file: the tool
// renames it, and so does the run.
TEST_F(ZipCompressTest, TheScratchFolderRecordNamesTheToolsScratchFileFromItsFirstMember)
{
    ::mkdir(at("F").constData(), 0755);
    writeFile(at("F/a.txt"), "first");
    // Zeros the tool takes a while over, so that it still writes when the first report comes.
    const int big = ::open(at("F/zeros.bin").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(big, 0);
    ASSERT_EQ(::ftruncate(big, off_t(128) << 20), 0);
    ASSERT_EQ(::close(big), 0);

    std::optional<WorkingItemRecord> recorded; // the scratch folder's record at the first report
    QList<QByteArray> scratchContents;         // what the scratch folder held then
    std::optional<WorkingItemRecord::FileIdentity> scratchFile;
    CleanArchiveManager::CompressCallbacks callbacks;
    callbacks.onMemberAdded = [&](const QByteArray &, qint64) {
        if (recorded)
            return;
        for (const WorkingItemRecords::Entry &entry : *WorkingItemRecords::shared().current())
            if (!entry.record.scratchArchiveName.isEmpty())
                recorded = entry.record;
        if (!recorded)
            return;
        const QDir scratch(QFile::decodeName(recorded->path));
        for (const QString &name : scratch.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            scratchContents << QFile::encodeName(name);
        const UniqueFd fd(::open(QFile::encodeName(scratch.filePath(scratch.entryList(QDir::Files).value(0))).constData(),
                                 O_PATH | O_NOFOLLOW | O_CLOEXEC));
        scratchFile = WorkingItemRecord::FileIdentity::of(fd.get());
    };
    const CleanArchiveManager::CompressResult result = compress({"F"}, false, std::nullopt, callbacks);
    ASSERT_TRUE(result.succeeded) << result.message.toStdString();

    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->scratchFirstMember, "F/");
    ASSERT_EQ(scratchContents.size(), 1);
    EXPECT_TRUE(scratchContents.first().startsWith("zi")) << scratchContents.first().toStdString();
    ASSERT_TRUE(scratchFile);
    EXPECT_EQ(recorded->scratchFile, scratchFile);
    const UniqueFd archiveFd(::open(archive().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    EXPECT_EQ(WorkingItemRecord::FileIdentity::of(archiveFd.get()), scratchFile);
}

// A name with a line break cannot travel in the one-name-a-line list: it is left out and named.
TEST_F(ZipCompressTest, NamesWithLineBreaksAreLeftOutAndReported)
{
    ::mkdir(at("F").constData(), 0755);
    writeFile(at("F/two\nlines"));
    writeFile(at("F/ok"));
    const auto result = compress({"F"}, false);
    ASSERT_TRUE(result.succeeded) << result.message.toStdString();
    EXPECT_EQ(zipMembers(archive()), (QList<QByteArray>{"F/", "F/ok"}));
    EXPECT_EQ(result.skippedMembers, (QList<QByteArray>{"F/two\nlines"}));
}

TEST_F(ZipCompressTest, PasswordEncryptsAndNeverReachesTheCommandLineOrEnvironment)
{
    writeFile(at("secret.txt"), "contents");
    const QString password = QStringLiteral("pass word ä");
    QByteArray commandLine;
    QByteArray environment;
    CleanArchiveManager::CompressCallbacks callbacks;
    callbacks.onProcessChange = [&](const std::shared_ptr<ToolProcess> &tool) {
        if (!tool)
            return;
        const QByteArray proc = "/proc/" + QByteArray::number(tool->processId());
        // The tool is told of as soon as it is started, which may be before it runs zip: its
        // command line and environment are read once it does, and again while the kernel is
        // still laying them out for the new program (read then, they come back empty). It waits
        // for its password until this returns.
        const auto readAll = [](const QByteArray &path) {
            QFile file(QString::fromUtf8(path));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20'000) {
            if (QFile::symLinkTarget(QString::fromUtf8(proc + "/exe")) == QLatin1String("/usr/bin/zip")) {
                commandLine = readAll(proc + "/cmdline");
                environment = readAll(proc + "/environ");
                if (!commandLine.isEmpty() && !environment.isEmpty())
                    break;
            }
            QThread::msleep(1);
        }
    };
    const auto result = compress({"secret.txt"}, false, password, callbacks);
    ASSERT_TRUE(result.succeeded) << result.message.toStdString();

    ASSERT_TRUE(commandLine.startsWith("/usr/bin/zip")) << commandLine.toStdString();
    EXPECT_TRUE(commandLine.contains(QByteArray("-e\0", 3)));
    EXPECT_FALSE(commandLine.contains(password.toUtf8()));
    // No password option among the options (the paths may hold "-P": temporary folders have
    // random names).
    for (const QByteArray &argument : commandLine.split('\0'))
        EXPECT_FALSE(argument.startsWith('-') && !argument.startsWith("--") && argument.contains('P')) << argument.constData();
    ASSERT_FALSE(environment.isEmpty());
    EXPECT_FALSE(environment.contains(password.toUtf8()));
    EXPECT_TRUE(environment.contains(QByteArray("\0LC_ALL=C\0", 10)) || environment.startsWith("LC_ALL=C"));
    EXPECT_FALSE(result.message.contains(QLatin1String("password:")));

    EXPECT_TRUE(ArchiveUtilities::isPasswordProtectedArchive(urlOf(archive())));
    EXPECT_TRUE(testsCleanWithPassword(archive(), password));
    EXPECT_FALSE(testsCleanWithPassword(archive(), QStringLiteral("wrong")));
}

// zip asks again and again for a password line it finds too long: the run is stopped and fails.
TEST_F(ZipCompressTest, ARepeatedPromptStopsTheTool)
{
    writeFile(at("doc"));
    const auto result = compress({"doc"}, false, QString(81, QLatin1Char('a')));
    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(archive())));
}

// An empty password is no password.
TEST_F(ZipCompressTest, EmptyPasswordMakesAPlainArchive)
{
    writeFile(at("doc"));
    ASSERT_TRUE(compress({"doc"}, false, QString()).succeeded);
    EXPECT_FALSE(ArchiveUtilities::isPasswordProtectedArchive(urlOf(archive())));
}

// The working folder and a temporary archive in a folder whose name is not UTF-8.
TEST_F(ZipCompressTest, FoldersWhoseNamesAreNotUtf8)
{
    const QByteArray odd = "\x83\x74\x83\x48\x83\x8b\x83\x5f";
    ::mkdir(at(odd).constData(), 0755);
    ::mkdir(at(odd + "/" + odd).constData(), 0755);
    writeFile(at(odd + "/" + odd + "/deep"));
    writeFile(at(odd + "/top"));
    const QByteArray archivePath = at(odd + "/" + odd + "/.Vellumarch-x.zip.partial");
    const auto result = manager.compress({urlAt(odd + "/" + odd + "/deep"), urlAt(odd + "/top")},
                                         urlOf(archivePath), std::nullopt, false);
    ASSERT_TRUE(result.succeeded) << result.message.toStdString();
    ASSERT_EQ(::link(archivePath.constData(), at("plain-name.zip").constData()), 0);
    EXPECT_EQ(zipMembers(at("plain-name.zip")), (QList<QByteArray>{"top", odd + "/deep"}));
}
