#include "fileops/PartialFiles.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemClaim.h"
#include "fileops/WorkingItemRecords.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/TemporaryName.h"

#include "support/BirthlessVolume.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"
#include "support/WriterProcess.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimeZone>
#include <QScopeGuard>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <iostream>
#include <optional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray bytesOf(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList recordFiles()
{
    return QDir(QFile::decodeName(WorkingItemRecords::folder())).entryList(QDir::Files | QDir::Hidden);
}

void sweep(const QString &folder)
{
    PartialFiles::removeAbandonedIn(bytesOf(folder));
}

WorkingItemRecord::SourceArchive describedArchive(const QString &path)
{
    const UniqueFd fd(::open(bytesOf(path).constData(), O_RDONLY | O_CLOEXEC));
    const std::optional<WorkingItemRecord::SourceArchive> described =
        WorkingItemRecord::describeArchive(fd.get(), bytesOf(path));
    EXPECT_TRUE(described.has_value());
    return described.value_or(WorkingItemRecord::SourceArchive{});
}

struct stat lstatOfPath(const QString &path)
{
    struct stat info {};
    ::lstat(bytesOf(path).constData(), &info);
    return info;
}

constexpr uid_t nobody = 65534;

// Gives the folder at path, and all it holds, to the user (and group) owner.
void giveTo(const QString &path, uid_t owner, gid_t group)
{
    const std::filesystem::path root(QFile::encodeName(path).toStdString());
    ASSERT_EQ(::lchown(root.c_str(), owner, group), 0) << root;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(entry.path().c_str(), owner, group), 0) << entry.path();
}

void giveToNobody(const QString &path)
{
    giveTo(path, nobody, nobody);
    openTraversal(path);
}

// Run as root, gives folder (and all it holds) and the records folder to "nobody", whom
// runAsOrdinaryUser becomes. The records folder is this process's again when the returned guard
// goes, for the cases that follow.
[[nodiscard]] auto giveToOrdinaryUser(const QString &folder)
{
    const QString records = QFile::decodeName(WorkingItemRecords::folder());
    const uid_t owner = ::geteuid();
    const gid_t group = ::getegid();
    if (owner == 0) {
        giveToNobody(folder);
        giveToNobody(records);
    }
    return qScopeGuard([records, owner, group] {
        if (owner == 0)
            giveTo(records, owner, group);
    });
}

// Runs work in a child process that is an ordinary user, as a person runs the program: root
// reads any file, so only an unprivileged owner meets a file it may not read. Run as root (as
// the tests are), the child becomes "nobody", to whom the caller gave the fixture; else it stays
// this user. The child uses no event loop and ends with _exit. Its exit status: 0 once work has
// run, else the step that failed.
int runAsOrdinaryUser(const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0
                || ::setresuid(nobody, nobody, nobody) != 0))
            ::_exit(2);
        if (::geteuid() == 0)
            ::_exit(3);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Each case starts without records (a program runs its cases one after the other).
class PartialFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(QFile::decodeName(WorkingItemRecords::folder())).removeRecursively(); }

    TempTree tree;
};

} // namespace

// The rule, for each kind of working item: an item goes only when a record made when it was
// created proves it ours and its writer is known to be gone. Hand-made look-alikes, records of a
// running writer or of another machine, a lock still held, a record that cannot be read, and a
// record of an item that has since been replaced: all stay.
TEST_F(PartialFilesTest, OnlyRecordedItemsOfAGoneWriterAreRemoved)
{
    WriterProcess killed;
    killed.end();
    const WriterProcess running;
    ProcessIdentity otherMachine = killed.identity();
    otherMachine.host = "another-machine/elsewhere";
    ProcessIdentity earlierBoot = running.identity();
    earlierBoot.boot = "an-earlier-boot/pid:[1]";

    enum class Proof { None, Record, HeldRecord, CorruptRecord, OversizedRecord, StaleRecord };
    struct Row
    {
        const char *label;
        Proof proof;
        ProcessIdentity writer;
        bool removed;
    };
    const std::vector<Row> rows = {
        {"made by hand", Proof::None, {}, false},
        {"killed writer", Proof::Record, killed.identity(), true},
        {"running writer", Proof::Record, running.identity(), false},
        {"this process", Proof::Record, ProcessIdentity::current(), false},
        {"another machine's killed writer", Proof::Record, otherMachine, false},
        {"earlier boot, unlocked", Proof::Record, earlierBoot, true},
        {"earlier boot, locked", Proof::HeldRecord, earlierBoot, false},
        {"killed writer, still locked", Proof::HeldRecord, killed.identity(), false},
        {"corrupt record", Proof::CorruptRecord, killed.identity(), false},
        {"oversized record", Proof::OversizedRecord, killed.identity(), false},
        {"replaced since", Proof::StaleRecord, killed.identity(), false},
    };
    enum class Kind { Extraction, Scratch, PartialArchive, CopyTemporary };
    const std::vector<std::pair<Kind, const char *>> kinds = {
        {Kind::Extraction, "extraction folder"},
        {Kind::Scratch, "scratch folder"},
        {Kind::PartialArchive, "finished archive"},
        {Kind::CopyTemporary, "copy temporary"},
    };

    // An extraction folder holds the members of its archive; a scratch folder the archive, which
    // starts as the zip tool writes it.
    const QByteArray archiveData = QByteArray("PK\x03\x04", 4) + "the only copy";
    const QString archive = tree.path(QStringLiteral("source.zip"));
    ZipWriter().add(ZipWriter::stored("deep/photo.jpg", "the only copy")).write(archive);
    const auto contents = [&](bool extraction, bool scratch) {
        WorkingItemRecord record;
        if (extraction)
            record.sourceArchive = describedArchive(archive);
        if (scratch)
            record.scratchArchiveName = "Holiday.zip";
        return record;
    };
    struct Cell
    {
        QString path;
        QString inside; // the file in a folder
        QByteArray data; // what that file holds
        std::string label;
        bool removed;
    };
    std::vector<Cell> cells;
    std::vector<UniqueFd> locks;
    for (const auto &[kind, kindLabel] : kinds) {
        for (const Row &row : rows) {
            if (kind == Kind::CopyTemporary && row.proof == Proof::StaleRecord)
                continue; // its record names a token, not an item
            const QByteArray token = WriterProcess::newToken();
            const QByteArray name = kind == Kind::Extraction       ? ArchiveWorkingName::forExtraction()
                                    : kind == Kind::Scratch        ? ArchiveWorkingName::forScratchFolder()
                                    : kind == Kind::PartialArchive ? ArchiveWorkingName::forPartialArchive()
                                                                   : WriterProcess::temporaryName(token);
            const QString path = tree.path(QString::fromLatin1(name));
            const QString inside = kind == Kind::Extraction ? QStringLiteral("/deep/photo.jpg")
                                   : kind == Kind::Scratch  ? QStringLiteral("/Holiday.zip")
                                                            : QString();
            const QByteArray data = kind == Kind::Scratch ? archiveData : QByteArray("the only copy");
            const auto make = [&] { tree.file(QString::fromLatin1(name) + inside, data); };
            make();
            QByteArray record;
            if (row.proof != Proof::None) {
                record = kind == Kind::CopyTemporary ? WriterProcess::recordTemporaries(token, row.writer)
                                                     : WriterProcess::recordItem(path, row.writer, contents(kind == Kind::Extraction, kind == Kind::Scratch));
                ASSERT_FALSE(record.isEmpty()) << row.label;
            }
            if (row.proof == Proof::StaleRecord) {
                ASSERT_TRUE(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
                make(); // somebody's own item under the name since
            }
            if (row.proof == Proof::CorruptRecord) {
                QFile file(QFile::decodeName(record));
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("and more\n");
            }
            if (row.proof == Proof::OversizedRecord) {
                ASSERT_EQ(::truncate(record.constData(), off_t(1) << 30), 0);
            }
            if (row.proof == Proof::HeldRecord) {
                locks.emplace_back(::open(bytesOf(path).constData(), O_RDONLY | O_CLOEXEC));
                ASSERT_EQ(::flock(locks.back().get(), LOCK_EX), 0);
            }
            cells.push_back({path, inside, data, std::string(kindLabel) + ", " + row.label, row.removed});
        }
    }
    // The user's own items that merely look like ours.
    for (const char *name :
         {".Vellumarch-scratch-photos", ".Vellumarch-extract-notes", ".Vellumarch-holiday.zip.partial"})
        cells.push_back({tree.path(QString::fromLatin1(name)), QStringLiteral("/photo.jpg"), "the only copy", name, false});
    for (const Cell &cell : cells)
        if (cell.inside == QLatin1String("/photo.jpg"))
            tree.file(QDir(tree.root()).relativeFilePath(cell.path) + cell.inside, "the only copy");

    sweep(tree.root());

    for (const Cell &cell : cells) {
        EXPECT_EQ(!QFileInfo::exists(cell.path), cell.removed) << cell.label;
        if (!cell.removed) {
            EXPECT_EQ(tree.read(QDir(tree.root()).relativeFilePath(cell.path + cell.inside)), cell.data) << cell.label;
        }
    }
}

// A person may put their own files into a leftover folder, also under the names of ours: the
// sweep takes out only a file whose bytes prove it ours. From an extraction folder, a member of
// the archive the record names (while that archive is unchanged) held whole or cut short by the
// kill; from a scratch folder, the archive and the zip tool's scratch files as the tool writes
// them. The rest stays, and so does the folder that holds it.
TEST_F(PartialFilesTest, ALeftoverFolderLosesOnlyWhatItsRecordProvesOurs)
{
    WriterProcess killed;
    killed.end();
    const QString archive = tree.path(QStringLiteral("source.zip"));
    const QByteArray onlyCopy = "the only copy";
    // What the zip tool writes: a local header first.
    const QByteArray zipData = QByteArray("PK\x03\x04", 4) + "and the rest of an archive";

    enum class Archive { Unchanged, Rewritten, Gone, NotNamed };
    struct File
    {
        QString path;
        QByteArray contents;
        mode_t mode = 0644;
    };
    struct Case
    {
        const char *label;
        bool scratch;
        Archive archive;
        QList<File> theirs;   // a person's files in the folder, beside (or instead of) ours
        QStringList expected; // what is left of the folder afterwards; empty: the folder is gone
    };
    const QStringList everything = {QStringLiteral("docs/"), QStringLiteral("docs/deep/"),
                                    QStringLiteral("docs/deep/two.txt"), QStringLiteral("docs/one.txt"),
                                    QStringLiteral("empty/")};
    const QString one = QStringLiteral("docs/one.txt");
    const QString two = QStringLiteral("docs/deep/two.txt");
    const QString scratchFile = QStringLiteral("zi2024ab");
    const QString archiveName = QStringLiteral("Holiday.zip");
    const Case cases[] = {
        {"only the archive's members", false, Archive::Unchanged, {}, {}},
        {"a person's files beside the members", false, Archive::Unchanged,
         {{QStringLiteral("docs/mine.txt"), onlyCopy}, {QStringLiteral("theirs.txt"), onlyCopy}},
         {QStringLiteral("docs/"), QStringLiteral("docs/mine.txt"), QStringLiteral("theirs.txt")}},
        {"a person's larger file under a member's name", false, Archive::Unchanged, {{one, onlyCopy}},
         {QStringLiteral("docs/"), one}},
        {"a person's file of the member's size with other bytes", false, Archive::Unchanged, {{one, "uno"}},
         {QStringLiteral("docs/"), one}},
        {"a person's shorter file with other bytes", false, Archive::Unchanged, {{two, "note"}},
         {QStringLiteral("docs/"), QStringLiteral("docs/deep/"), two}},
        {"the member cut short further on", false, Archive::Unchanged, {{two, "two tw"}}, {}},
        {"a shorter file that differs from the member in its last byte", false, Archive::Unchanged,
         {{two, "two tx"}}, {QStringLiteral("docs/"), QStringLiteral("docs/deep/"), two}},
        {"the archive rewritten since", false, Archive::Rewritten, {}, everything},
        {"the archive gone", false, Archive::Gone, {}, everything},
        {"a record that names no archive", false, Archive::NotNamed, {}, everything},
        {"a scratch folder", true, Archive::Unchanged, {}, {}},
        {"a scratch folder with a person's file", true, Archive::Unchanged, {{QStringLiteral("notes.txt"), onlyCopy}},
         {QStringLiteral("notes.txt")}},
        {"a person's text under a scratch file's name", true, Archive::Unchanged, {{scratchFile, onlyCopy}},
         {scratchFile}},
        {"a person's zip archive under a scratch file's name", true, Archive::Unchanged, {{scratchFile, zipData}},
         {scratchFile}},
        {"a private text under a scratch file's name", true, Archive::Unchanged, {{scratchFile, onlyCopy, 0600}},
         {scratchFile}},
        {"a person's text under the archive's name", true, Archive::Unchanged, {{archiveName, onlyCopy}},
         {archiveName}},
        {"a private text under the archive's name", true, Archive::Unchanged, {{archiveName, onlyCopy, 0600}},
         {archiveName}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(archive);
        ZipWriter()
            .add(ZipWriter::folder("docs/"))
            .add(ZipWriter::stored("docs/one.txt", "one"))
            .add(ZipWriter::deflated("docs/deep/two.txt", "two two"))
            .add(ZipWriter::folder("empty/"))
            .write(archive);
        const QString name = QString::fromLatin1(c.scratch ? ArchiveWorkingName::forScratchFolder()
                                                            : ArchiveWorkingName::forExtraction());
        const QString folder = tree.folder(name);
        const auto write = [&](const File &file) {
            const QString path = tree.path(name + QLatin1Char('/') + file.path);
            QFile::remove(path);
            tree.file(name + QLatin1Char('/') + file.path, file.contents);
            ASSERT_EQ(::chmod(bytesOf(path).constData(), file.mode), 0);
        };
        WorkingItemRecord contents;
        if (c.scratch) {
            // As the tool leaves them: the whole archive under its name, a scratch file it was
            // writing, and one it had only just made.
            contents.scratchArchiveName = "Holiday.zip";
            write({archiveName, zipData, 0600});
            write({QStringLiteral("ziAb12Cd"), zipData, 0600});
            write({QStringLiteral("zi0Cd3eF"), {}, 0600});
        } else {
            if (c.archive != Archive::NotNamed)
                contents.sourceArchive = describedArchive(archive);
            tree.folder(name + QStringLiteral("/empty"));
            write({one, "one"});
            write({two, "two"}); // cut short by the kill
        }
        for (const File &file : c.theirs)
            write(file);
        ASSERT_FALSE(WriterProcess::recordItem(folder, killed.identity(), contents).isEmpty());
        if (c.archive == Archive::Rewritten) {
            QFile::remove(archive);
            ZipWriter().add(ZipWriter::stored("docs/one.txt", "one, edited")).write(archive);
        }
        if (c.archive == Archive::Gone)
            QFile::remove(archive);

        sweep(tree.root());

        QStringList left;
        if (QFileInfo(folder).isDir()) {
            QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                left << QDir(folder).relativeFilePath(path) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
            }
            left.sort();
        }
        EXPECT_EQ(left, c.expected);
        EXPECT_EQ(QFileInfo(folder).isDir(), !c.expected.isEmpty());
        for (const File &file : c.theirs)
            if (c.expected.contains(file.path)) {
                EXPECT_EQ(tree.read(name + QLatin1Char('/') + file.path), file.contents) << file.path.toStdString();
            }
        QDir(folder).removeRecursively();
    }
}

// An archive the zip tool made elsewhere bears the same marks as what it writes for a compression
// (a local header first, a private mode, under any name), but for the members it starts with: it
// writes them in the order it is given them. In a killed compression's scratch folder a file under
// the archive's name or a scratch file's name goes only when its first local header names the
// first member the run handed the tool, or, for the tool's scratch file, when it is private and
// still empty. A person's zip of the same members in the same order starts with the same bytes:
// where the record names the tool's scratch file, only that very file goes, under either name, and
// empty or not. A record written before the first member was kept goes by the marks alone.
TEST_F(PartialFilesTest, AKilledCompressionsScratchFilesGoOnlyWhenTheyStartWithItsFirstMember)
{
    WriterProcess killed;
    killed.end();
    // Archives as the real tool writes them, from the members in this order. The members bear one
    // fixed time, which the tool writes into each header: two archives of the same members made
    // across a second's edge still start alike.
    const QDateTime membersTime(QDate(2026, 3, 14), QTime(9, 26, 52), QTimeZone::utc());
    const auto zipOf = [&](const QByteArrayList &members) {
        const QString work = tree.folder(QStringLiteral("zip-work"));
        QByteArray list;
        for (const QByteArray &member : members) {
            QFile written(tree.file(QStringLiteral("zip-work/") + QString::fromUtf8(member), "contents of " + member, membersTime));
            // The tool's extended time field holds the access time too.
            EXPECT_TRUE(written.open(QIODevice::ReadOnly) && written.setFileTime(membersTime, QFileDevice::FileAccessTime));
            list += member + '\n';
        }
        QProcess zip;
        zip.setWorkingDirectory(work);
        zip.start(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-q"), QStringLiteral("out.zip"), QStringLiteral("-@")});
        zip.write(list);
        zip.closeWriteChannel();
        EXPECT_TRUE(zip.waitForFinished(-1) && zip.exitCode() == 0) << zip.readAllStandardError().toStdString();
        const QByteArray bytes = tree.read(QStringLiteral("zip-work/out.zip"));
        QDir(work).removeRecursively();
        return bytes;
    };
    const QByteArray runs = zipOf({"report.txt", "appendix.txt"});
    const QByteArray persons = zipOf({"appendix.txt", "report.txt"}); // the same members, another first
    const QByteArray personsInRunsOrder = zipOf({"report.txt", "appendix.txt"});
    ASSERT_TRUE(runs.startsWith("PK\x03\x04") && persons.startsWith("PK\x03\x04"));
    ASSERT_EQ(personsInRunsOrder.left(64), runs.left(64));
    // A run of one large member, killed while the tool still wrote it, and a person's zip of it.
    const QByteArray runOfOne = zipOf({"big.bin"});
    const QByteArray personsOfOne = zipOf({"big.bin"});
    ASSERT_EQ(personsOfOne.left(40), runOfOne.left(40));
    // The tool's scratch file of a run whose record names it, elsewhere by now.
    const QString toolsFile = tree.file(QStringLiteral("tool's/ziTo01sF"), runs);
    const auto identityOf = [](const QString &path) {
        const UniqueFd fd(::open(bytesOf(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        const std::optional<WorkingItemRecord::FileIdentity> identity = WorkingItemRecord::FileIdentity::of(fd.get());
        EXPECT_TRUE(identity.has_value()) << path.toStdString();
        return identity;
    };
    enum class Recorded { NoFile, ThisFile, TheToolsFile };

    const QString archiveName = QStringLiteral("Report.zip");
    const QString scratchName = QStringLiteral("ziAb12Cd");
    struct Row
    {
        const char *label;
        QByteArray firstMember; // as recorded; empty: a record of an older run
        QString name;
        QByteArray contents;
        mode_t mode;
        bool removed;
        Recorded scratchFile = Recorded::NoFile; // the scratch file the record names
        bool expected = false; // a record of a run that names the tool's file from its first member's start
    };
    const Row rows[] = {
        {"the run's archive", "report.txt", archiveName, runs, 0644, true},
        {"the tool's scratch file", "report.txt", scratchName, runs, 0600, true},
        {"the tool's scratch file cut short after its first header", "report.txt", scratchName, runs.left(64), 0600, true},
        {"the tool's scratch file before its first write", "report.txt", scratchName, {}, 0600, true},
        {"a private zip that starts with another member, under the archive's name", "report.txt", archiveName, persons,
         0600, false},
        {"a private zip that starts with another member, under a scratch file's name", "report.txt", scratchName,
         persons, 0600, false},
        {"an older record: a private zip under the archive's name", {}, archiveName, persons, 0600, true},
        {"an older record: a private zip under a scratch file's name", {}, scratchName, persons, 0600, true},
        {"the recorded scratch file", "report.txt", scratchName, runs, 0600, true, Recorded::ThisFile},
        {"the recorded scratch file cut short", "report.txt", scratchName, runs.left(64), 0600, true, Recorded::ThisFile},
        {"the recorded scratch file, renamed to the archive's name", "report.txt", archiveName, runs, 0644, true,
         Recorded::ThisFile},
        {"the recorded scratch file before its first write", "report.txt", scratchName, {}, 0600, true,
         Recorded::ThisFile},
        {"an empty private file under a scratch file's name, another recorded", "report.txt", scratchName, {}, 0600,
         false, Recorded::TheToolsFile},
        {"a person's zip of the same members in the same order, under a scratch file's name", "report.txt", scratchName,
         personsInRunsOrder, 0600, false, Recorded::TheToolsFile},
        {"a person's zip of the same members in the same order, under the archive's name", "report.txt", archiveName,
         personsInRunsOrder, 0644, false, Recorded::TheToolsFile},
        {"the recorded scratch file, no longer private", "report.txt", scratchName, runs, 0644, false,
         Recorded::ThisFile},
        {"one member, killed before its line ended: the tool's file named at its start, cut short", "big.bin",
         scratchName, runOfOne.left(40), 0600, true, Recorded::ThisFile, true},
        {"one member, the tool's file named: a person's zip of it under a scratch file's name", "big.bin", scratchName,
         personsOfOne, 0600, false, Recorded::TheToolsFile, true},
        {"one member, the tool's file named: a person's zip of it under the archive's name", "big.bin", archiveName,
         personsOfOne, 0644, false, Recorded::TheToolsFile, true},
        {"one member, killed before the tool's file was named: its empty scratch file", "big.bin", scratchName, {},
         0600, true, Recorded::NoFile, true},
        {"one member, killed before the tool's file was named: a person's zip of it under a scratch file's name",
         "big.bin", scratchName, personsOfOne, 0600, false, Recorded::NoFile, true},
        {"one member, killed before the tool's file was named: a person's zip of it under the archive's name",
         "big.bin", archiveName, personsOfOne, 0644, false, Recorded::NoFile, true},
    };
    std::vector<QString> folders;
    for (const Row &row : rows) {
        const QString name = QString::fromLatin1(ArchiveWorkingName::forScratchFolder());
        folders.push_back(tree.folder(name));
        const QString file = tree.file(name + QLatin1Char('/') + row.name, row.contents);
        ASSERT_EQ(::chmod(bytesOf(file).constData(), row.mode), 0);
        WorkingItemRecord contents;
        contents.scratchArchiveName = QFile::encodeName(archiveName);
        contents.scratchFirstMember = row.firstMember;
        if (row.scratchFile != Recorded::NoFile)
            contents.scratchFile = identityOf(row.scratchFile == Recorded::ThisFile ? file : toolsFile);
        contents.scratchFileExpected = row.expected;
        ASSERT_FALSE(WriterProcess::recordItem(folders.back(), killed.identity(), contents).isEmpty());
    }

    sweep(tree.root());

    for (size_t i = 0; i < folders.size(); ++i) {
        const Row &row = rows[i];
        EXPECT_EQ(!QFileInfo::exists(folders[i]), row.removed) << row.label;
        if (!row.removed) {
            EXPECT_EQ(tree.read(QDir(tree.root()).relativeFilePath(folders[i] + QLatin1Char('/') + row.name)), row.contents)
                << row.label;
        }
    }
}

// The unzip tool gives each whole member the mode it was archived with, which may keep its owner
// from reading it (0200). The sweep, run as an ordinary user, opens such a file up to read it for
// its proof when it has the member's size: the member goes, and a file of that size with other
// bytes stays with its exact mode. A file the tool cut short never has the archived mode: one its
// owner may not read stays as it is, and so does a whole member that has a second name elsewhere,
// which the person gave it: no name of it is opened up.
TEST_F(PartialFilesTest, AWholeMemberItsOwnerMayNotReadIsProvenAndRemoved)
{
    WriterProcess killed;
    killed.end();
    const QByteArray member = "only the archive has this";
    const QString archive = tree.path(QStringLiteral("source.zip"));
    ZipWriter().add(ZipWriter::deflated("private.txt", member)).write(archive);
    ASSERT_EQ(::chmod(bytesOf(archive).constData(), 0644), 0);
    struct Row
    {
        const char *label;
        QByteArray contents;
        mode_t mode;
        bool removed;
        bool secondName = false; // a hard link in the person's folder
    };
    const Row rows[] = {
        {"the whole member, archived as 0200", member, 0200, true},
        {"the whole member, archived as 0000", member, 0000, true},
        {"a file of the member's size with other bytes", QByteArray(member.size(), 'x'), 0200, false},
        {"the member's leading bytes, not readable", member.left(5), 0200, false},
        {"the whole member, archived as 0200, with a second name", member, 0200, false, true},
    };
    // The folder the person extracted into, theirs with all it holds.
    const QString theirs = tree.folder(QStringLiteral("theirs"));
    std::vector<QString> folders;
    std::vector<QString> secondNames;
    for (const Row &row : rows) {
        folders.push_back(tree.folder(QStringLiteral("theirs/") + QString::fromLatin1(ArchiveWorkingName::forExtraction())));
        WorkingItemRecord contents;
        contents.sourceArchive = describedArchive(archive);
        ASSERT_FALSE(WriterProcess::recordItem(folders.back(), killed.identity(), contents).isEmpty());
        const QString file =
            tree.file(QDir(tree.root()).relativeFilePath(folders.back()) + QStringLiteral("/private.txt"), row.contents);
        secondNames.push_back(row.secondName ? theirs + QStringLiteral("/kept %1.txt").arg(secondNames.size()) : QString());
        if (row.secondName) {
            ASSERT_EQ(::link(bytesOf(file).constData(), bytesOf(secondNames.back()).constData()), 0);
        }
    }
    const auto recordsBack = giveToOrdinaryUser(theirs);
    if (::geteuid() == 0)
        openTraversal(archive);
    for (size_t i = 0; i < folders.size(); ++i)
        ASSERT_EQ(::chmod(bytesOf(folders[i] + QStringLiteral("/private.txt")).constData(), rows[i].mode), 0);

    ASSERT_EQ(runAsOrdinaryUser([&] { sweep(theirs); }), 0);

    for (size_t i = 0; i < folders.size(); ++i) {
        const Row &row = rows[i];
        const QString file = folders[i] + QStringLiteral("/private.txt");
        EXPECT_EQ(!QFileInfo::exists(folders[i]), row.removed) << row.label;
        if (row.removed)
            continue;
        struct stat info;
        ASSERT_EQ(::stat(bytesOf(file).constData(), &info), 0) << row.label;
        EXPECT_EQ(info.st_mode & 07777, row.mode) << row.label;
        if (row.secondName) {
            struct stat second;
            ASSERT_EQ(::stat(bytesOf(secondNames[i]).constData(), &second), 0) << row.label;
            EXPECT_EQ(second.st_ino, info.st_ino) << row.label;
            EXPECT_EQ(second.st_mode & 07777, row.mode) << row.label;
        }
        ASSERT_EQ(::chmod(bytesOf(file).constData(), 0600), 0);
        EXPECT_EQ(tree.read(QDir(tree.root()).relativeFilePath(file)), row.contents) << row.label;
    }
}

// A copy's read-only folders (the source's mode, which the copy gives a folder once it is
// complete) are opened up for the removal of what the copy wrote into them, as an ordinary user
// needs; one that keeps a person's file gets its mode back.
TEST_F(PartialFilesTest, AKilledCopysReadOnlyFoldersLoseWhatTheCopyWrote)
{
    WriterProcess killed;
    killed.end();
    const QString theirs = tree.folder(QStringLiteral("theirs"));
    for (const QString &root : {QStringLiteral("theirs/source"), QStringLiteral("theirs/copy")}) {
        tree.file(root + QStringLiteral("/done/a.txt"), "a");
        tree.file(root + QStringLiteral("/kept/a.txt"), "a");
    }
    tree.file(QStringLiteral("theirs/copy/kept/mine.txt"), "mine");
    tree.file(QStringLiteral("theirs/source/later.txt"), "the kill came before it"); // the copy is not complete
    WorkingItemRecord contents;
    contents.copiedFrom = bytesOf(tree.path(QStringLiteral("theirs/source")));
    ASSERT_FALSE(WriterProcess::recordItem(tree.path(QStringLiteral("theirs/copy")), killed.identity(), contents).isEmpty());
    const auto recordsBack = giveToOrdinaryUser(theirs);
    for (const QString &folder : {QStringLiteral("source/done"), QStringLiteral("source/kept"), QStringLiteral("copy/done"),
                                  QStringLiteral("copy/kept")})
        ASSERT_EQ(::chmod(bytesOf(theirs + '/' + folder).constData(), 0555), 0);
    const auto writable = qScopeGuard([&] {
        for (const QString &folder : {QStringLiteral("source/done"), QStringLiteral("source/kept"), QStringLiteral("copy/kept")})
            ::chmod(bytesOf(theirs + '/' + folder).constData(), 0755);
    });

    ASSERT_EQ(runAsOrdinaryUser([&] { sweep(theirs); }), 0);

    EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("theirs/copy/done"))));
    EXPECT_EQ(QDir(tree.path(QStringLiteral("theirs/copy/kept"))).entryList(QDir::Files), QStringList({"mine.txt"}));
    EXPECT_EQ(lstatOfPath(tree.path(QStringLiteral("theirs/copy/kept"))).st_mode & 07777, mode_t(0555));
    EXPECT_EQ(tree.read(QStringLiteral("theirs/source/done/a.txt")), "a");
    EXPECT_EQ(tree.read(QStringLiteral("theirs/source/kept/a.txt")), "a");
}

// A record proves something only while it can: one whose item is gone and whose writer ended is
// dropped when the records are read (its folder gone too, or not), as is the record of an item a
// sweep removed; a running writer's record, another machine's, a killed copy's temporaries record
// and the record of an item on a volume that is away (its mount point left empty, or gone) stay.
TEST_F(PartialFilesTest, RecordsOfItemsThatNoLongerExistArePruned)
{
    WriterProcess killed;
    killed.end();
    const WriterProcess running;
    ProcessIdentity otherMachine = killed.identity();
    otherMachine.host = "another-machine/elsewhere";

    const auto recordGoneItem = [&](const ProcessIdentity &writer) {
        const QString path = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
        const QByteArray record = WriterProcess::recordItem(path, writer);
        EXPECT_TRUE(QDir().rmdir(path));
        return QFileInfo(QFile::decodeName(record)).fileName();
    };
    const QString ofKilled = recordGoneItem(killed.identity());
    const QString ofRunning = recordGoneItem(running.identity());
    const QString ofOtherMachine = recordGoneItem(otherMachine);
    const QString temporaries =
        QFileInfo(QFile::decodeName(WriterProcess::recordTemporaries(WriterProcess::newToken(), killed.identity())))
            .fileName();
    const QString leftover = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    const QString ofLeftover =
        QFileInfo(QFile::decodeName(WriterProcess::recordItem(leftover, killed.identity()))).fileName();
    const QString inGoneFolder = tree.folder(QStringLiteral("gone/") + QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    const QString ofInGoneFolder =
        QFileInfo(QFile::decodeName(WriterProcess::recordItem(inGoneFolder, killed.identity()))).fileName();
    ASSERT_TRUE(QDir(tree.path(QStringLiteral("gone"))).removeRecursively());
    ASSERT_EQ(recordFiles().size(), 6);

    QStringList expected{ofRunning, ofOtherMachine, temporaries, ofLeftover};
    // A killed copy's folder on a volume unmounted since: its mount point stays empty, or goes.
    std::optional<ScratchVolume> unmounted(std::in_place);
    std::optional<ScratchVolume> removed(std::in_place);
    if (unmounted->isMounted() && removed->isMounted()) {
        for (ScratchVolume *volume : {&*unmounted, &*removed}) {
            const QString copy = volume->path(QStringLiteral("copies/photos"));
            ASSERT_TRUE(QDir().mkpath(copy));
            expected.append(QFileInfo(QFile::decodeName(WriterProcess::recordItem(copy, killed.identity()))).fileName());
        }
        ASSERT_EQ(::umount2(bytesOf(unmounted->path()).constData(), 0), 0);
        removed.reset();
    } else {
        std::cout << "not tried with a volume away: " << unmounted->message().toStdString() << std::endl;
    }

    WorkingItemRecords::shared().current();
    expected.sort();
    EXPECT_EQ(recordFiles(), expected);

    sweep(tree.root());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    expected.removeOne(ofLeftover);
    EXPECT_EQ(recordFiles(), expected);
}

// A record proves its folder only by a mark that a folder made later at the same place cannot
// share: its birth time or, on a file system that keeps none, its inode's generation. A record
// with neither proves nothing: the folder stays and the record goes. On ext4 without birth times,
// a folder a person made where the killed copy's was (the same device, inode and path) stays
// unless the record names its very generation; on ramfs, which keeps neither, a killed copy's own
// folder stays too.
TEST_F(PartialFilesTest, ARecordProvesOnlyItsOwnFolder)
{
    WriterProcess killed;
    killed.end();
    const QString source = tree.folder(QStringLiteral("source/photos"));
    tree.file(QStringLiteral("source/photos/a.jpg"), "photo a");
    tree.file(QStringLiteral("source/photos/b.jpg"), "photo b");
    // A copy of the source cut off after its first file, as the kill left it or a person made it.
    const auto makePartialCopy = [&](const QString &folder) {
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/a.jpg"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("photo a") == 7);
    };
    // The record of a killed copy's folder, its identity changed by change.
    const auto recordCopy = [&](const QString &folder, const std::function<void(WorkingItemRecord &)> &change) {
        const UniqueFd fd(::open(bytesOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        WorkingItemRecord record;
        EXPECT_TRUE(record.describeItem(fd.get()));
        record.writer = killed.identity();
        record.path = bytesOf(folder);
        record.copiedFrom = bytesOf(source);
        change(record);
        EXPECT_FALSE(WorkingItemRecords::write(record).isEmpty());
        return record;
    };
    const auto asDescribed = [](WorkingItemRecord &) {};
    const auto expectSwept = [&](const QString &folder, bool removed) {
        PartialFiles::removeAbandonedCopies();
        EXPECT_EQ(QFileInfo::exists(folder), !removed);
        if (!removed) {
            EXPECT_EQ(QFile(folder + QStringLiteral("/a.jpg")).size(), 7);
        }
        EXPECT_EQ(recordFiles(), QStringList()) << "the record goes either way";
        QDir(folder).removeRecursively();
    };

    BirthlessVolume ext4;
    if (ext4.isMounted()) {
        const QString copy = ext4.path(QStringLiteral("photos"));
        // The reader's case: the killed copy's folder removed and made again by a person, who
        // copied one file into it; the file system gave it the same inode.
        makePartialCopy(copy);
        const WorkingItemRecord killedCopy = recordCopy(copy, asDescribed);
        ASSERT_TRUE(QDir(copy).removeRecursively());
        makePartialCopy(copy);
        if (lstatOfPath(copy).st_ino == killedCopy.inode) {
            expectSwept(copy, false);
        } else {
            std::cout << "the volume did not use the inode again: the person's folder was not tried" << std::endl;
            QDir(copy).removeRecursively();
        }
        QDir(QFile::decodeName(WorkingItemRecords::folder())).removeRecursively();

        makePartialCopy(copy);
        const WorkingItemRecord described = recordCopy(copy, asDescribed);
        ASSERT_EQ(described.bornSeconds, 0u) << "the volume keeps birth times";
        ASSERT_TRUE(described.generation) << "ext4 keeps inode generations";
        QDir(QFile::decodeName(WorkingItemRecords::folder())).removeRecursively();
        struct Row
        {
            const char *label;
            std::function<void(WorkingItemRecord &)> change;
            bool removed;
        };
        for (const Row &row : {Row{"no generation (an older record)", [](WorkingItemRecord &r) { r.generation.reset(); }, false},
                               Row{"another generation", [](WorkingItemRecord &r) { r.generation = *r.generation + 1; }, false},
                               Row{"its own generation", asDescribed, true}}) {
            SCOPED_TRACE(row.label);
            makePartialCopy(copy);
            recordCopy(copy, row.change);
            expectSwept(copy, row.removed);
        }
    } else {
        std::cout << "not tried on ext4 without birth times: " << ext4.message().toStdString() << std::endl;
    }

    ScratchVolume ramfs(0, "ramfs");
    if (!ramfs.isMounted())
        GTEST_SKIP() << ramfs.message().toStdString();
    const QString copy = ramfs.path(QStringLiteral("photos"));
    makePartialCopy(copy);
    const WorkingItemRecord described = recordCopy(copy, asDescribed);
    EXPECT_FALSE(described.bornSeconds != 0 || described.generation) << "ramfs keeps birth times or generations";
    expectSwept(copy, false);
}

// A writer's claim records its item while it holds it. Let go once the item has its final name
// or is gone, the claim drops the record; let go while the item is still where it was made, it
// keeps it, so that the item is taken for a leftover once this process has ended.
TEST_F(PartialFilesTest, AClaimIsRecordedWhileHeld)
{
    const QString folder = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    {
        const std::shared_ptr<WorkingItemClaim> claim = PartialFiles::claimFolder(bytesOf(folder));
        ASSERT_TRUE(claim);
        const WorkingItemRecords::Snapshot records = WorkingItemRecords::shared().current();
        ASSERT_EQ(records->size(), 1u);
        const WorkingItemRecord &record = records->front().record;
        EXPECT_EQ(record.path, bytesOf(folder));
        EXPECT_EQ(record.writer, ProcessIdentity::current());
        sweep(tree.root());
        EXPECT_TRUE(QFileInfo::exists(folder)) << "its writer runs";
        ASSERT_TRUE(QDir().rename(folder, tree.path("result")));
    }
    EXPECT_EQ(recordFiles(), QStringList());
    EXPECT_EQ(PartialFiles::claimFolder(bytesOf(tree.path("missing"))), nullptr);

    const QString left = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    PartialFiles::claimFolder(bytesOf(left));
    const WorkingItemRecords::Snapshot kept = WorkingItemRecords::shared().current();
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ(kept->front().record.path, bytesOf(left));
}

// A compression's scratch folder's record takes in the tool's scratch file in place, in one step:
// the same record file reads the file afterwards, and nothing half written is left. When the
// record cannot be written again, or is no scratch folder's, it stays as it was.
TEST_F(PartialFilesTest, AScratchFolderClaimRecordsTheToolsFileInPlace)
{
    const WorkingItemRecord::FileIdentity toolsFile{2049, 4242, 1700000000, 5, {}};
    const auto recordOf = [](const QString &folder) -> std::optional<WorkingItemRecords::Entry> {
        for (const WorkingItemRecords::Entry &entry : *WorkingItemRecords::shared().current())
            if (entry.record.path == bytesOf(folder))
                return entry;
        return std::nullopt;
    };
    WorkingItemRecord scratchContents;
    scratchContents.scratchArchiveName = "Report.zip";
    scratchContents.scratchFirstMember = "report.txt";

    const QString scratch = tree.folder(QString::fromLatin1(ArchiveWorkingName::forScratchFolder()));
    const std::shared_ptr<WorkingItemClaim> claim = PartialFiles::claimFolder(bytesOf(scratch), scratchContents);
    ASSERT_TRUE(claim);
    const std::optional<WorkingItemRecords::Entry> before = recordOf(scratch);
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->record.scratchFile);
    EXPECT_TRUE(claim->recordScratchFile(toolsFile));
    const std::optional<WorkingItemRecords::Entry> after = recordOf(scratch);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->fileName, before->fileName);
    EXPECT_EQ(after->record.scratchFile, toolsFile);
    EXPECT_EQ(after->record.scratchFirstMember, "report.txt");
    EXPECT_EQ(after->record.inode, before->record.inode);
    EXPECT_EQ(recordFiles(), QStringList{QString::fromLatin1(before->fileName)});

    // Its unfinished name taken: the write fails and the record stays whole.
    const QString blocked = tree.folder(QString::fromLatin1(ArchiveWorkingName::forScratchFolder()));
    const std::shared_ptr<WorkingItemClaim> blockedClaim = PartialFiles::claimFolder(bytesOf(blocked), scratchContents);
    ASSERT_TRUE(blockedClaim);
    const std::optional<WorkingItemRecords::Entry> blockedRecord = recordOf(blocked);
    ASSERT_TRUE(blockedRecord);
    const QString unfinished = QFile::decodeName(WorkingItemRecords::folder()) + QLatin1Char('/')
                               + QString::fromLatin1(blockedRecord->fileName).replace(QStringLiteral(".record"),
                                                                                      QStringLiteral(".unfinished"));
    ASSERT_TRUE(QDir().mkdir(unfinished));
    EXPECT_FALSE(blockedClaim->recordScratchFile(toolsFile));
    ASSERT_TRUE(recordOf(blocked));
    EXPECT_FALSE(recordOf(blocked)->record.scratchFile);
    EXPECT_EQ(recordOf(blocked)->record.scratchFirstMember, "report.txt");
    ASSERT_TRUE(QDir().rmdir(unfinished));

    // An extraction folder's record has no scratch file to name.
    const QString extraction = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    const std::shared_ptr<WorkingItemClaim> extractionClaim = PartialFiles::claimFolder(bytesOf(extraction));
    ASSERT_TRUE(extractionClaim);
    EXPECT_FALSE(extractionClaim->recordScratchFile(toolsFile));
    ASSERT_TRUE(recordOf(extraction));
    EXPECT_FALSE(recordOf(extraction)->record.scratchFile);
}

// A record is outside input: anything but exactly what this program writes is unreadable.
TEST_F(PartialFilesTest, OnlyWellFormedRecordsAreRead)
{
    WorkingItemRecord item;
    item.writer = ProcessIdentity::current();
    item.device = 2049;
    item.inode = 1234567;
    item.path = "/home/me/.Vellumarch-extract-X \n\xff";
    const QByteArray text = item.encode();
    const std::optional<WorkingItemRecord> back = WorkingItemRecord::decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->writer, item.writer);
    EXPECT_EQ(back->device, item.device);
    EXPECT_EQ(back->inode, item.inode);
    EXPECT_EQ(back->path, item.path);
    WorkingItemRecord scratch = item;
    scratch.scratchArchiveName = "Report.zip";
    for (const QByteArray &first : {QByteArray(), QByteArray("docs/report \xff.txt")}) {
        scratch.scratchFirstMember = first; // none: as records were written before it was kept
        const std::optional<WorkingItemRecord> read = WorkingItemRecord::decode(scratch.encode());
        ASSERT_TRUE(read) << first.toStdString();
        EXPECT_EQ(read->scratchArchiveName, "Report.zip");
        EXPECT_EQ(read->scratchFirstMember, first);
        EXPECT_FALSE(read->scratchFile);
    }
    const QByteArray scratchText = scratch.encode();
    WorkingItemRecord withToolsFile = scratch;
    for (const WorkingItemRecord::FileIdentity &file :
         {WorkingItemRecord::FileIdentity{2049, 77, 1700000000, 999999999, {}}, WorkingItemRecord::FileIdentity{2049, 77, 0, 0, {}}}) {
        withToolsFile.scratchFile = file; // no birth time: a file system that keeps none
        const std::optional<WorkingItemRecord> read = WorkingItemRecord::decode(withToolsFile.encode());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->scratchFirstMember, scratch.scratchFirstMember);
        EXPECT_EQ(read->scratchFile, file);
    }
    const QByteArray toolsFileText = withToolsFile.encode();
    withToolsFile.scratchFile->generation = 4000000000u; // no birth time: the inode's generation
    EXPECT_EQ(WorkingItemRecord::decode(withToolsFile.encode())->scratchFile, withToolsFile.scratchFile);
    const QByteArray generationText = withToolsFile.encode();
    WorkingItemRecord withGeneration = item;
    withGeneration.generation = 0;
    EXPECT_EQ(WorkingItemRecord::decode(withGeneration.encode())->generation, std::optional<quint32>(0));
    EXPECT_FALSE(WorkingItemRecord::decode(text)->generation) << "a record without one is read as before";
    WorkingItemRecord expecting = scratch;
    expecting.scratchFileExpected = true;
    for (const std::optional<WorkingItemRecord::FileIdentity> &file :
         {std::optional<WorkingItemRecord::FileIdentity>(), std::optional(WorkingItemRecord::FileIdentity{2049, 77, 0, 0, {}})}) {
        expecting.scratchFile = file;
        const std::optional<WorkingItemRecord> read = WorkingItemRecord::decode(expecting.encode());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->scratchFirstMember, scratch.scratchFirstMember);
        EXPECT_EQ(read->scratchFile, file);
        EXPECT_EQ(read->scratchFileExpected, !file.has_value()) << "named: the mark says nothing more";
    }
    expecting.scratchFile.reset();
    const QByteArray expectingText = expecting.encode();
    WorkingItemRecord copy = item;
    copy.copiedFrom = "/home/me/Photos \n\xff";
    const QByteArray copyText = copy.encode();
    const std::optional<WorkingItemRecord> copyRead = WorkingItemRecord::decode(copyText);
    ASSERT_TRUE(copyRead);
    EXPECT_EQ(copyRead->copiedFrom, copy.copiedFrom);
    EXPECT_EQ(copyRead->path, item.path);
    EXPECT_TRUE(copyRead->scratchArchiveName.isEmpty());
    EXPECT_FALSE(copyRead->sourceArchive);
    EXPECT_TRUE(WorkingItemRecord::decode(text)->copiedFrom.isEmpty()) << "a record without the line is read as before";
    EXPECT_FALSE(copyRead->copyIsMove);
    WorkingItemRecord move = copy;
    move.copyIsMove = true;
    const QByteArray moveText = move.encode();
    ASSERT_TRUE(WorkingItemRecord::decode(moveText));
    EXPECT_TRUE(WorkingItemRecord::decode(moveText)->copyIsMove);
    WorkingItemRecord temporaries;
    temporaries.writer = item.writer;
    temporaries.temporariesToken = "0123456789abcdef";
    EXPECT_EQ(WorkingItemRecord::decode(temporaries.encode())->temporariesToken, "0123456789abcdef");

    const QList<QByteArray> lines = text.split('\n');
    const auto withLine = [&](int index, const QByteArray &line) {
        QList<QByteArray> changed = lines;
        changed[index] = line;
        return changed.join('\n');
    };
    const QByteArray pathHex = QByteArray("/x").toHex();
    for (const QByteArray &bad : {QByteArray(),
                                  text.chopped(1),
                                  text + "\n",
                                  text + "item 1 2 " + pathHex + "\n",
                                  QByteArray(text).replace(' ', '\t'),
                                  withLine(0, "Vellumarch working item 2"),
                                  withLine(1, "host 4"),
                                  withLine(1, "host 4G"),
                                  withLine(3, "writer 0 5"),
                                  withLine(3, "writer -3 5"),
                                  withLine(3, "writer 012 5"),
                                  withLine(3, "writer 99999999999 5"),
                                  withLine(3, "writer 12"),
                                  withLine(4, "item 1 2 " + QByteArray("x").toHex()),
                                  withLine(4, "item 1 2 " + QByteArray("/a\0b", 4).toHex()),
                                  withLine(4, "item 1 2"),
                                  withLine(4, "item 1 99999999999999999999999 " + pathHex),
                                  withLine(4, "temporaries 0123"),
                                  withLine(4, "temporaries 0123456789ABCDEF"),
                                  text + QByteArray(WorkingItemRecord::maximumSize, ' '),
                                  scratchText.chopped(1) + ' ' + QByteArray("more").toHex() + '\n',
                                  scratchText.chopped(2) + '\n',
                                  text + "scratch " + QByteArray("Report.zip").toHex() + ' ' + QByteArray("/abs").toHex() + '\n',
                                  text + "scratch " + QByteArray("Report.zip").toHex() + ' ' + QByteArray("two\nlines").toHex() + '\n',
                                  text + "scratch " + QByteArray("Report.zip").toHex() + " \n",
                                  toolsFileText.chopped(1) + " 5 6\n",
                                  toolsFileText.chopped(1) + " 4294967296\n",
                                  toolsFileText.chopped(1) + " -5\n",
                                  generationText.chopped(1) + " 5\n",
                                  text.chopped(1) + " 07\n",
                                  withLine(4, lines[4] + " 1 2"),
                                  withLine(4, lines[4] + " x"),
                                  toolsFileText.left(toolsFileText.lastIndexOf(' ')) + '\n',
                                  scratchText.chopped(1) + " 1 2 3\n",
                                  scratchText.chopped(1) + " 1 2 3 1000000000\n",
                                  scratchText.chopped(1) + " 1 -2 3 4\n",
                                  scratchText.chopped(1) + " 1 02 3 4\n",
                                  text + "scratch " + QByteArray("Report.zip").toHex() + " 1 2 3 4\n",
                                  text + "scratch " + QByteArray("Report.zip").toHex() + " expected\n",
                                  QByteArray(expectingText).replace(" expected", " Expected"),
                                  expectingText.chopped(1) + " 1 2 3 4\n",
                                  expectingText.chopped(1) + " expected\n",
                                  text + "copied " + QByteArray("relative/path").toHex() + '\n',
                                  text + "copied " + QByteArray("/a\0b", 4).toHex() + '\n',
                                  text + "copied\n",
                                  copyText.chopped(1) + ' ' + pathHex + '\n',
                                  moveText.chopped(1) + " move\n",
                                  QByteArray(moveText).replace(" move", " Move"),
                                  copyText + "scratch " + QByteArray("Report.zip").toHex() + '\n',
                                  QByteArray(copyText).replace("copied ", "Copied ")})
        EXPECT_FALSE(WorkingItemRecord::decode(bad)) << bad.toStdString();
}
