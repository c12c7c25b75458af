#include "archive/ArchiveProcessRegistry.h"
#include "archive/ArchiveUtilities.h"
#include "archive/PaneArchiveController.h"
#include "browser/BrowserViewModel.h"
#include "browser/FileItem.h"
#include "platform/ByteCountText.h"
#include "platform/L10n.h"
#include "platform/Progress.h"
#include "platform/SystemSound.h"
#include "progress/FileOperationProgressTracker.h"

#include "ArchiveJobFakes.h"
#include "ArchiveTestSupport.h"
#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ArchiveTestSupport;

namespace {

enum class Command { extract, cleanExtract };

const char *nameOf(Command command)
{
    return command == Command::extract ? "Extract" : "Clean Extract";
}

QString text(const char *key)
{
    return L10n::text(QLatin1String(key));
}

// Every path below root, relative and sorted: folders end in "/", links in " ->".
QStringList treeOf(const QString &root)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString relative = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink())
            relative += QStringLiteral(" ->");
        else if (info.isDir())
            relative += QLatin1Char('/');
        paths << relative;
    }
    paths.sort();
    return paths;
}

QByteArray archiveOf(const QList<ZipWriter::Entry> &entries)
{
    ZipWriter writer;
    for (const ZipWriter::Entry &entry : entries)
        writer.add(entry);
    return writer.build();
}

// An archive made by the zip tool from the files given (names are bytes, stored as they are),
// with a password when one is given.
QByteArray zipToolArchive(TempTree &tree, const QMap<QByteArray, QByteArray> &files,
                          const QString &password = {})
{
    const QString source = tree.folder(QStringLiteral("zip-source-%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QByteArray path = QFile::encodeName(source) + '/' + it.key();
        QDir().mkpath(QFile::decodeName(FilePath::parent(path)));
        writeFile(path, it.value());
    }
    QStringList arguments{QStringLiteral("-qr")};
    if (!password.isEmpty())
        arguments << QStringLiteral("-P") << password;
    arguments << QStringLiteral("../out.zip") << QStringLiteral(".");
    QProcess zip;
    zip.setWorkingDirectory(source);
    zip.start(QStringLiteral("/usr/bin/zip"), arguments);
    zip.waitForFinished(-1);
    const QByteArray bytes = tree.read(QStringLiteral("out.zip"));
    QDir(source).removeRecursively();
    QFile::remove(tree.path(QStringLiteral("out.zip")));
    return bytes;
}

class ExtractionJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SystemSound::setPlayer([this](const QString &name) { sounds << name; });
        model = std::make_unique<BrowserViewModel>(QUrl::fromLocalFile(tree.root()));
        host.model = model.get();
        makeController();
    }

    void TearDown() override
    {
        controller.reset();
        SystemSound::setPlayer({});
    }

    void makeController(std::function<void(std::function<void()>)> startInBackground = {},
                        const QString &unzipProgram = QStringLiteral("/usr/bin/unzip"))
    {
        PaneArchiveEnvironment environment;
        environment.tracker = &tracker;
        environment.scheduler = &time;
        environment.clock = &time;
        environment.passwordPrompter = &prompter;
        environment.startInBackground = std::move(startInBackground);
        environment.unzipProgram = unzipProgram;
        controller = std::make_unique<PaneArchiveController>(host, environment);
    }

    // Background steps held until the test runs them, one at a time, on the main thread.
    void holdBackgroundSteps()
    {
        makeController([this](std::function<void()> step) { heldSteps.append(std::move(step)); });
    }

    void runHeldStep()
    {
        ASSERT_FALSE(heldSteps.isEmpty());
        heldSteps.takeFirst()();
    }

    QUrl url(const QString &relative) const { return QUrl::fromLocalFile(tree.path(relative)); }

    // Writes the archive and makes it the pane's selection.
    void selectArchive(const QString &relative, const QByteArray &bytes)
    {
        tree.file(relative, bytes);
        host.selection = {url(relative)};
    }

    void run(Command command)
    {
        if (command == Command::extract)
            controller->extractArchive();
        else
            controller->cleanExtractArchive();
    }

    // Extraction folders still in folder (relative to the tree).
    QStringList temporaryFolders(const QString &folder = {}) const
    {
        return QDir(tree.path(folder)).entryList({QStringLiteral(".Vellumarch-extract-*")},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    // Waits until count operations have ended and their folders are gone; newest first.
    QList<FileOperationResult> waitForResults(int count, const QString &folder = {})
    {
        EXPECT_TRUE(waitUntil([&] {
            return tracker.results().value().size() >= count && tracker.activeOperations().value().isEmpty();
        }));
        EXPECT_TRUE(waitUntil([&] { return temporaryFolders(folder).isEmpty(); })) << temporaryFolders(folder).join(' ').toStdString();
        drainEvents();
        return tracker.results().value();
    }

    FileOperationResult waitForResult(const QString &folder = {})
    {
        const QList<FileOperationResult> results = waitForResults(1, folder);
        return results.isEmpty() ? FileOperationResult() : results.first();
    }

    QStringList failureMessages() const
    {
        QStringList messages;
        for (const FailedFileInfo &row : tracker.failedFiles().value())
            messages << row.errorMessage;
        return messages;
    }

    FakeTime time;
    FileOperationProgressTracker tracker{time, time};
    TempTree tree;
    std::unique_ptr<BrowserViewModel> model;
    FakeArchiveHost host;
    ScriptedPrompter prompter;
    std::unique_ptr<PaneArchiveController> controller;
    QStringList sounds;
    QList<std::function<void()>> heldSteps;
};

} // namespace

// Where the result of an archive goes: its single root, else a folder named after it, each
// made unique against what the folder holds.
TEST_F(ExtractionJobTest, PlanningNamesTheResult)
{
    const struct
    {
        const char *label;
        QByteArray archive;
        QStringList existing;
        QString finalName;
        std::optional<QString> singleRoot;
    } cases[] = {
        {"one folder, name taken", archiveOf({ZipWriter::folder("Photos/"), ZipWriter::stored("Photos/a.jpg", "a")}),
         {"Photos"}, "Photos 1", "Photos"},
        {"many entries under one folder", archiveOf({ZipWriter::stored("a/x", "x"), ZipWriter::stored("a/y/z", "z")}),
         {}, "a", "a"},
        {"one file", archiveOf({ZipWriter::stored("notes.txt", "n"), ZipWriter::stored("__MACOSX/._notes.txt", "m")}),
         {}, "notes.txt", "notes.txt"},
        {"two roots", archiveOf({ZipWriter::stored("a/x", "x"), ZipWriter::stored("b/y", "y")}), {}, "pack", {}},
        {"two roots, name taken", archiveOf({ZipWriter::stored("a", "x"), ZipWriter::stored("b", "y")}), {"pack"},
         "pack 1", {}},
        {"not a zip", "plain text", {}, "pack", {}},
        {"a root that is no name", archiveOf({ZipWriter::stored("../x", "x")}), {}, "pack", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TempTree folder;
        folder.file(QStringLiteral("pack.zip"), c.archive);
        for (const QString &name : c.existing)
            folder.folder(name);
        const ArchiveExtractionDestination plan = PaneArchiveController::makeExtractionDestination(
            QUrl::fromLocalFile(folder.path(QStringLiteral("pack.zip"))), QUrl::fromLocalFile(folder.root()));
        EXPECT_EQ(plan.finalURL, QUrl::fromLocalFile(folder.path(c.finalName)));
        EXPECT_EQ(plan.successSelectionURL, plan.finalURL);
        EXPECT_EQ(plan.singleRootEntryName, c.singleRoot);
        const QFileInfo target(plan.targetURL.toLocalFile());
        EXPECT_EQ(target.absolutePath(), folder.root());
        EXPECT_TRUE(target.fileName().startsWith(QLatin1String(".Vellumarch-extract-")));
        EXPECT_EQ(target.fileName().size(), 20 + 36);
        EXPECT_FALSE(target.exists());
    }
}

// Each shape of archive ends as one selected item beside it, by both commands.
TEST_F(ExtractionJobTest, EachShapeEndsAsOneSelectedItemBesideTheArchive)
{
    const struct
    {
        const char *label;
        QByteArray archive;
        QStringList existing;
        QString result;
        QStringList contents; // of a result folder
        bool withTheTool;
    } cases[] = {
        {"one folder, name taken",
         archiveOf({ZipWriter::folder("Photos/"), ZipWriter::stored("Photos/a.jpg", "a"),
                    ZipWriter::deflated("Photos/b/c.txt", QByteArray("c").repeated(500))}),
         {"Photos"}, "Photos 1", {"a.jpg", "b/", "b/c.txt"}, true},
        {"one file", archiveOf({ZipWriter::deflated("notes.txt", "notes")}), {}, "notes.txt", {}, true},
        {"two roots, metadata at any depth",
         archiveOf({ZipWriter::stored("a.txt", "a"), ZipWriter::stored("b/c.txt", "c"),
                    ZipWriter::stored("__MACOSX/._a.txt", "m"), ZipWriter::stored("b/__MACOSX/._c.txt", "m"),
                    ZipWriter::stored("e/__MACOSX", "a file of that name"), ZipWriter::stored("e/f.txt", "f")}),
         {}, "pack", {"a.txt", "b/", "b/c.txt", "e/", "e/f.txt"}, true},
        {"metadata beside a single root",
         archiveOf({ZipWriter::stored("Photos/a.jpg", "a"), ZipWriter::stored(".DS_Store", "m"),
                    ZipWriter::stored("._Photos", "m")}),
         {}, "Photos", {"a.jpg"}, true},
        // The tool calls an archive without entries an error; the own reader gives an empty folder.
        {"no entries", archiveOf({}), {}, "pack", {}, false},
    };
    for (const Command command : {Command::extract, Command::cleanExtract}) {
        for (const auto &c : cases) {
            if (command == Command::extract && !c.withTheTool)
                continue;
            SCOPED_TRACE(std::string(nameOf(command)) + ": " + c.label);
            const QString folder = QStringLiteral("case%1").arg(tracker.results().value().size());
            selectArchive(folder + QStringLiteral("/pack.zip"), c.archive);
            for (const QString &name : c.existing)
                tree.folder(folder + '/' + name);
            const qsizetype resultsBefore = tracker.results().value().size();
            sounds.clear();
            host.selected.clear();

            run(command);
            const QList<FileOperationResult> results = waitForResults(int(resultsBefore) + 1, folder);

            ASSERT_EQ(results.size(), resultsBefore + 1);
            const FileOperationResult &result = results.first();
            EXPECT_EQ(result.outcome, FileOperationOutcome::succeeded) << failureMessages().join('\n').toStdString();
            EXPECT_EQ(result.operationType,
                      text(command == Command::extract ? "operation.extract" : "operation.cleanExtract"));
            EXPECT_EQ(result.originWindowID, host.windowID);
            EXPECT_EQ(host.selected, QList<QUrl>{url(folder + '/' + c.result)});
            EXPECT_EQ(sounds, QStringList{QStringLiteral("Volume Mount")});
            QStringList expected = c.existing;
            expected << QStringLiteral("pack.zip") << c.result;
            expected.sort();
            EXPECT_EQ(QDir(tree.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                      expected);
            const QFileInfo info(tree.path(folder + '/' + c.result));
            if (info.isDir()) {
                EXPECT_EQ(treeOf(info.filePath()), c.contents);
                // Private while it filled, the usual mode once it is the result.
                struct stat status;
                ASSERT_EQ(::stat(QFile::encodeName(info.filePath()).constData(), &status), 0);
                if (c.result == QLatin1String("pack")) {
                    EXPECT_EQ(status.st_mode & 0777, ArchiveUtilities::defaultFolderMode());
                }
            }
            EXPECT_TRUE(tracker.presentationDestinationPaths().isEmpty());
        }
    }
    EXPECT_TRUE(controller->archiveProcesses().isEmpty());
    EXPECT_TRUE(tracker.failedFiles().value().isEmpty());
}

// While it runs, listings show the result's name in progress; the operation counts the
// archive's bytes and names it.
TEST_F(ExtractionJobTest, WhileItRunsTheResultShowsInProgress)
{
    holdBackgroundSteps();
    selectArchive(QStringLiteral("pack.zip"), archiveOf({ZipWriter::stored("a", "a"), ZipWriter::stored("b", "b")}));
    controller->extractArchive();
    runHeldStep(); // planning
    drainEvents();
    const auto active = tracker.activeOperations().value();
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(active.first()->progress->totalUnitCount(), QFileInfo(tree.path(QStringLiteral("pack.zip"))).size());
    EXPECT_TRUE(active.first()->progress->localizedDescription().contains(QLatin1String("pack.zip")));
    EXPECT_TRUE(active.first()->isArchiveOperation);
    EXPECT_EQ(active.first()->destinationName, QStringLiteral("pack"));
    EXPECT_TRUE(tracker.presentationDestinationPaths().contains(bytes(tree.path(QStringLiteral("pack")))));
    ASSERT_EQ(temporaryFolders().size(), 1);
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(tree.path(temporaryFolders().first())).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(host.reloads, 1);

    runHeldStep();
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(treeOf(tree.path(QStringLiteral("pack"))), (QStringList{"a", "b"}));
}

// A cancel at any time before the outcome discards everything, for both commands.
TEST_F(ExtractionJobTest, CancelBeforeTheWorkOrBeforeItsOutcomeLeavesNothing)
{
    for (const Command command : {Command::extract, Command::cleanExtract}) {
        for (const bool afterTheWork : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(command)) + (afterTheWork ? ", after the work" : ", before the work"));
            holdBackgroundSteps();
            const QString archive = QStringLiteral("c%1%2/pack.zip").arg(int(command)).arg(int(afterTheWork));
            selectArchive(archive, archiveOf({ZipWriter::stored("a", "a"), ZipWriter::stored("b", "b")}));
            const qsizetype before = tracker.results().value().size();
            const int reloads = host.reloads;
            run(command);
            runHeldStep();
            drainEvents();
            ASSERT_EQ(tracker.activeOperations().value().size(), 1);
            const QUuid id = tracker.activeOperations().value().first()->id;
            if (afterTheWork)
                runHeldStep(); // the outcome is queued, not run
            tracker.cancelOperation(id);
            if (!afterTheWork)
                runHeldStep();
            const QString subfolder = QFileInfo(archive).path();
            const QList<FileOperationResult> results = waitForResults(int(before) + 1, subfolder);
            EXPECT_EQ(results.first().outcome, FileOperationOutcome::cancelled);
            EXPECT_EQ(QDir(tree.path(subfolder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"pack.zip"});
            EXPECT_EQ(host.reloads, reloads + 2); // when it began and when it ended
            EXPECT_TRUE(host.selected.isEmpty());
        }
    }
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(ExtractionJobTest, CancelWhileTheToolRunsStopsIt)
{
    ZipWriter writer;
    for (int i = 0; i < 20000; ++i)
        writer.add(ZipWriter::deflated(QStringLiteral("many/%1.txt").arg(i).toUtf8(), QByteArray("entry ").repeated(400)));
    selectArchive(QStringLiteral("many.zip"), writer.build());
    controller->extractArchive();
    ASSERT_TRUE(waitUntil([&] { return !tracker.activeOperations().value().isEmpty(); }));
    const QUuid id = tracker.activeOperations().value().first()->id;
    ASSERT_TRUE(waitUntil([&] { return controller->archiveProcesses().archiveProcess(id) != nullptr; }));
    // The folder the tool fills is held: a listing meanwhile keeps it.
    FileItem::make(QUrl::fromLocalFile(tree.root()))->children(true);
    EXPECT_EQ(temporaryFolders().size(), 1);
    tracker.cancelOperation(id);

    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::cancelled);
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"many.zip"});
    EXPECT_TRUE(controller->archiveProcesses().isEmpty());
    EXPECT_TRUE(sounds.isEmpty());
}

// After the own reader refused an archive, the tool tests whether it needs a password; on a
// large archive that takes long, so the failure is shown first, and nothing is asked while the
// test runs. The stand-in tool never ends by itself: only a signal ends it.
TEST_F(ExtractionJobTest, ACleanExtractionsFailureShowsBeforeThePasswordTestEnds)
{
    makeController({}, QStringLiteral(VELLUMARCH_FAKE_TOOL));
    selectArchive(QStringLiteral("words.zip"), "these words are no zip archive");
    controller->cleanExtractArchive();
    ASSERT_TRUE(waitUntil([&] { return !tracker.results().value().isEmpty(); }));
    const FileOperationResult result = tracker.results().value().first();
    EXPECT_EQ(result.operationType, text("operation.cleanExtract"));
    EXPECT_EQ(result.outcome, FileOperationOutcome::failed);
    EXPECT_TRUE(tracker.activeOperations().value().isEmpty());

    const QUuid id = result.id;
    ASSERT_TRUE(waitUntil([&] { return controller->archiveProcesses().archiveProcess(id) != nullptr; }));
    controller->archiveProcesses().cancelArchiveOperation(id);
    ASSERT_TRUE(waitUntil([&] { return controller->archiveProcesses().isEmpty(); }));
    drainEvents();
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"words.zip"});
}

// A name taken between the plan and the placement is never replaced: the extraction fails.
TEST_F(ExtractionJobTest, ANameTakenMeanwhileFailsAndReplacesNothing)
{
    for (const Command command : {Command::extract, Command::cleanExtract}) {
        SCOPED_TRACE(nameOf(command));
        holdBackgroundSteps();
        const QString folder = QStringLiteral("c%1").arg(int(command));
        selectArchive(folder + QStringLiteral("/pack.zip"),
                      archiveOf({ZipWriter::stored("Photos/a", "a"), ZipWriter::stored("Photos/b", "b")}));
        const qsizetype before = tracker.results().value().size();
        run(command);
        runHeldStep();
        drainEvents();
        tree.file(folder + QStringLiteral("/Photos"), "someone else's file");
        runHeldStep();
        const QList<FileOperationResult> results = waitForResults(int(before) + 1, folder);
        EXPECT_EQ(results.first().outcome, FileOperationOutcome::failed);
        EXPECT_EQ(tree.read(folder + QStringLiteral("/Photos")), "someone else's file");
        EXPECT_EQ(QDir(tree.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"Photos", "pack.zip"}));
        EXPECT_TRUE(host.selected.isEmpty());
    }
    EXPECT_EQ(tracker.failedFiles().value().size(), 2);
}

// A pane that went away before the work began: the operation ends cancelled, the folder goes.
TEST_F(ExtractionJobTest, APaneGoneBeforeTheWorkEndsItCancelled)
{
    for (const Command command : {Command::extract, Command::cleanExtract}) {
        SCOPED_TRACE(nameOf(command));
        holdBackgroundSteps();
        const QString folder = QStringLiteral("c%1").arg(int(command));
        selectArchive(folder + QStringLiteral("/pack.zip"), archiveOf({ZipWriter::stored("a", "a")}));
        const qsizetype before = tracker.results().value().size();
        run(command);
        runHeldStep();
        drainEvents();
        ASSERT_EQ(tracker.activeOperations().value().size(), 1);
        auto step = heldSteps.takeFirst();
        controller.reset();
        step();
        const QList<FileOperationResult> results = waitForResults(int(before) + 1, folder);
        EXPECT_EQ(results.first().outcome, FileOperationOutcome::cancelled);
        EXPECT_EQ(QDir(tree.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"pack.zip"});
    }
}

// Hostile archives by both commands: whatever the archive says, nothing lands outside the
// archive's folder, no final name appears after a failure, and no temporary folder stays.
TEST_F(ExtractionJobTest, HostileArchivesNeverReachOutsideByEitherCommand)
{
    const QByteArray text = QByteArray("the same words again and again ").repeated(200);
    auto deflatedDeclaring = [&](quint32 declared) {
        ZipWriter::Entry entry = ZipWriter::deflated("f.txt", text);
        entry.uncompressedSize = declared;
        return entry;
    };
    auto badCrc = [&] {
        ZipWriter::Entry entry = ZipWriter::deflated("f.txt", text);
        entry.crc ^= 1;
        return entry;
    };
    auto method12 = [] {
        ZipWriter::Entry entry = ZipWriter::stored("m.bin", "not bzip2 data");
        entry.method = 12;
        return entry;
    };
    const QString outside = tree.folder(QStringLiteral("outside"));
    using O = FileOperationOutcome;
    const struct
    {
        const char *label;
        QByteArray archive;
        O byTheTool;
        O byTheReader;
    } cases[] = {
        {"a link out, then a file through it",
         archiveOf({ZipWriter::symlink("x", QFile::encodeName(outside)), ZipWriter::stored("x/y", "evil")}), O::failed,
         O::failed},
        {"a __MACOSX link out beside a file",
         archiveOf({ZipWriter::symlink("__MACOSX", QFile::encodeName(outside)), ZipWriter::stored("a.txt", "a")}),
         O::succeeded, O::succeeded},
        {"bad CRC", archiveOf({badCrc()}), O::failed, O::failed},
        // The tool writes what the data decodes to; fewer bytes than declared are no danger.
        {"decodes to less than declared", archiveOf({deflatedDeclaring(quint32(text.size() + 1))}), O::succeeded,
         O::failed},
        {"cut data", archiveOf({ZipWriter::stored("keep", "k"), ZipWriter::deflated("f.txt", text)}).left(200),
         O::failed, O::failed},
        {"method 12", archiveOf({ZipWriter::stored("first", "f"), method12()}), O::failed, O::failed},
        {"a name that climbs out", archiveOf({ZipWriter::stored("../evil.txt", "e"), ZipWriter::stored("keep.txt", "k")}),
         O::failed, O::partiallyFailed},
        // Its ZIP64 field declares 8 GiB for 3 bytes of deflate data: refused before writing.
        {"ZIP64 declaring more than its data can hold", [&] {
             ZipWriter writer;
             writer.zip64 = true;
             ZipWriter::Entry entry = ZipWriter::deflated("big.bin", "b");
             entry.zip64UncompressedSize = quint64(8) << 30;
             writer.add(entry);
             return writer.build();
         }(), O::failed, O::failed},
    };
    for (const Command command : {Command::extract, Command::cleanExtract}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(nameOf(command)) + ": " + c.label);
            const QString folder = QStringLiteral("sandbox%1").arg(tracker.results().value().size());
            selectArchive(folder + QStringLiteral("/pack.zip"), c.archive);
            const qsizetype before = tracker.results().value().size();
            run(command);
            const QList<FileOperationResult> results = waitForResults(int(before) + 1, folder);
            const O expected = command == Command::extract ? c.byTheTool : c.byTheReader;
            EXPECT_EQ(results.first().outcome, expected) << failureMessages().join('\n').toStdString();
            EXPECT_TRUE(treeOf(outside).isEmpty()) << treeOf(outside).join(' ').toStdString();
            EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("evil.txt"))));
            QStringList left = QDir(tree.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            left.removeAll(QStringLiteral("pack.zip"));
            if (expected == O::failed)
                EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
            else
                EXPECT_EQ(left.size(), 1) << left.join(' ').toStdString();
            // A result never holds a link the archive made.
            for (const QString &path : treeOf(tree.path(folder)))
                EXPECT_FALSE(path.endsWith(QLatin1String(" ->"))) << path.toStdString();
        }
    }
    EXPECT_EQ(QDir(tree.root()).entryList({QStringLiteral("evil*")}, QDir::AllEntries | QDir::Hidden), QStringList{});
}

// More than the volume can take, less its reserve, is refused before either path writes.
TEST_F(ExtractionJobTest, ATotalTooBigForTheVolumeIsRefusedBeforeWriting)
{
    ScratchVolume volume(16 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    // The same in a ZIP64 archive, whose sizes are in its ZIP64 records; the own reader does not
    // read that format and says so.
    for (const bool zip64 : {false, true})
    for (const Command command : {Command::extract, Command::cleanExtract}) {
        SCOPED_TRACE(std::string(nameOf(command)) + (zip64 ? " ZIP64" : ""));
        ZipWriter writer;
        writer.zip64 = zip64;
        writer.add(ZipWriter::stored("small", "s")).add(ZipWriter::deflated("zeros", QByteArray(20'000'000, '\0')));
        writer.write(volume.path(QStringLiteral("zeros.zip")));
        tracker.clearErrors();
        host.selection = {QUrl::fromLocalFile(volume.path(QStringLiteral("zeros.zip")))};
        const qsizetype before = tracker.results().value().size();
        run(command);
        ASSERT_TRUE(waitUntil([&] { return tracker.results().value().size() > before; }));
        ASSERT_TRUE(waitUntil([&] { return QDir(volume.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == QStringList{"zeros.zip"}; }))
            << QDir(volume.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
        EXPECT_EQ(tracker.results().value().first().outcome, FileOperationOutcome::failed);
        const QString expected = zip64 && command == Command::cleanExtract
                                   ? L10n::text(QStringLiteral("archive.error.zip64Unsupported"))
                                   : L10n::format(QStringLiteral("archive.error.notEnoughSpaceFormat"),
                                                  {ByteCountText::file(20'000'001)});
        EXPECT_EQ(failureMessages(), QStringList{expected});
    }
}

// The tool's own cases: an archive name it would read as a pattern, a file that is no archive,
// a folder where nothing can be made.
TEST_F(ExtractionJobTest, TheToolGetsTheArchiveItWasGiven)
{
    selectArchive(QStringLiteral("b1.zip"), archiveOf({ZipWriter::stored("from-b1", "1")}));
    selectArchive(QStringLiteral("b[1].zip"), archiveOf({ZipWriter::stored("from-brackets", "b")}));
    controller->extractArchive();
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(tree.read(QStringLiteral("from-brackets")), "b");
    EXPECT_FALSE(tree.exists(QStringLiteral("from-b1")));
}

// Extract keeps the dates the archive recorded for its files and folders, as the tool does.
TEST_F(ExtractionJobTest, TheToolKeepsTheArchivesModificationDates)
{
    const QDateTime recorded(QDate(2001, 2, 3), QTime(4, 5, 6));
    tree.file(QStringLiteral("dated/Photos/a.txt"), "a", recorded);
    tree.file(QStringLiteral("dated/Photos/b.txt"), "b", recorded.addDays(1));
    QProcess::execute(QStringLiteral("/usr/bin/touch"), {QStringLiteral("-d"), QStringLiteral("2001-02-05 06:07:08"),
                                                          tree.path(QStringLiteral("dated/Photos"))});
    QProcess zip;
    zip.setWorkingDirectory(tree.path(QStringLiteral("dated")));
    zip.start(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-qr"), QStringLiteral("../dated.zip"), QStringLiteral("Photos")});
    ASSERT_TRUE(zip.waitForFinished(-1));
    ASSERT_EQ(zip.exitCode(), 0);
    QDir(tree.path(QStringLiteral("dated"))).removeRecursively();
    host.selection = {url(QStringLiteral("dated.zip"))};

    controller->extractArchive();
    ASSERT_EQ(waitForResult().outcome, FileOperationOutcome::succeeded) << failureMessages().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("Photos/a.txt"))).lastModified(), recorded);
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("Photos/b.txt"))).lastModified(), recorded.addDays(1));
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("Photos"))).lastModified(), QDateTime(QDate(2001, 2, 5), QTime(6, 7, 8)));
}

TEST_F(ExtractionJobTest, NotAZipFailsWithTheToolsWordsAndNoOffer)
{
    selectArchive(QStringLiteral("fake.zip"), "this is not a zip archive, just some words");
    controller->extractArchive();
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::failed);
    ASSERT_EQ(tracker.failedFiles().value().size(), 1);
    const FailedFileInfo row = tracker.failedFiles().value().first();
    EXPECT_TRUE(row.errorMessage.contains(QLatin1String("zipfile"))) << row.errorMessage.toStdString();
    // The tool reads the archive through a descriptor; its words name the archive, not that.
    EXPECT_FALSE(row.errorMessage.contains(QLatin1String("/dev/fd/"))) << row.errorMessage.toStdString();
    EXPECT_TRUE(row.errorMessage.contains(QLatin1String("fake.zip"))) << row.errorMessage.toStdString();
    EXPECT_EQ(row.destinationURL, url(QStringLiteral("fake")));
    EXPECT_FALSE(row.canRetry);
    EXPECT_TRUE(prompter.offers.isEmpty());
    EXPECT_TRUE(prompter.titles.isEmpty());
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"fake.zip"});
}

TEST_F(ExtractionJobTest, AFolderThatTakesNothingFailsAtOnce)
{
    for (const Command command : {Command::extract, Command::cleanExtract}) {
        SCOPED_TRACE(nameOf(command));
        const QString folder = tree.folder(QStringLiteral("locked%1").arg(int(command)));
        selectArchive(QStringLiteral("locked%1/pack.zip").arg(int(command)), archiveOf({ZipWriter::stored("a", "a")}));
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        openTraversal(folder);
        const qsizetype before = tracker.results().value().size();
        {
            UnprivilegedScope nobody;
            run(command);
            ASSERT_TRUE(waitUntil([&] { return tracker.results().value().size() > before; }));
        }
        const FileOperationResult result = tracker.results().value().first();
        EXPECT_EQ(result.outcome, FileOperationOutcome::failed);
        EXPECT_EQ(result.operationType,
                  text(command == Command::extract ? "operation.extract" : "operation.cleanExtract"));
        EXPECT_FALSE(tracker.failedFiles().value().first().errorMessage.isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"pack.zip"});
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

// The tool asks once for a password, on its own terminal: Cancel, a wrong one, the right one.
TEST_F(ExtractionJobTest, OnePasswordPromptForAnEncryptedArchive)
{
    const QByteArray encrypted =
        zipToolArchive(tree, {{"secret/a.txt", "alpha"}, {"secret/b.txt", "beta"}}, QStringLiteral("right one"));
    const struct
    {
        const char *label;
        std::optional<QString> answer;
        FileOperationOutcome outcome;
    } cases[] = {
        {"cancel", std::nullopt, FileOperationOutcome::cancelled},
        {"wrong", QStringLiteral("wrong"), FileOperationOutcome::failed},
        {"right", QStringLiteral("right one"), FileOperationOutcome::succeeded},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString folder = QString::fromLatin1(c.label);
        selectArchive(folder + QStringLiteral("/pack.zip"), encrypted);
        prompter.answer = c.answer;
        prompter.titles.clear();
        prompter.messages.clear();
        const qsizetype before = tracker.results().value().size();
        controller->extractArchive();
        const QList<FileOperationResult> results = waitForResults(int(before) + 1, folder);
        ASSERT_EQ(results.size(), before + 1) << "one operation, whatever the answer";
        EXPECT_EQ(results.first().outcome, c.outcome) << failureMessages().join('\n').toStdString();
        EXPECT_EQ(prompter.titles, QStringList{text("dialog.passwordZip.title")});
        EXPECT_EQ(prompter.messages, QStringList{text("dialog.passwordZip.extract.message")});
        EXPECT_EQ(prompter.confirmations.last(), false);
        QStringList expected{QStringLiteral("pack.zip")};
        if (c.outcome == FileOperationOutcome::succeeded)
            expected << QStringLiteral("secret");
        EXPECT_EQ(QDir(tree.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  expected);
    }
    EXPECT_EQ(tree.read(QStringLiteral("right/secret/b.txt")), "beta");
    EXPECT_TRUE(failureMessages().last().contains(QLatin1String("incorrect password"))) << failureMessages().join('\n').toStdString();
}

// The password reaches the tool on its terminal only: never its arguments or environment.
TEST_F(ExtractionJobTest, ThePasswordIsNeverOnTheToolsCommandLine)
{
    const QString record = tree.path(QStringLiteral("record"));
    const QString wrapper = tree.file(QStringLiteral("unzip-wrapper"),
                                      QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.args'\nenv > '%1.env'\n"
                                                     "exec /usr/bin/unzip \"$@\"\n")
                                          .arg(record)
                                          .toUtf8());
    ::chmod(QFile::encodeName(wrapper).constData(), 0755);
    makeController({}, wrapper);
    selectArchive(QStringLiteral("in/pack.zip"),
                  zipToolArchive(tree, {{"a.txt", "alpha"}, {"b.txt", "beta"}}, QStringLiteral("Sesame42")));
    prompter.answer = QStringLiteral("Sesame42");
    controller->extractArchive();
    EXPECT_EQ(waitForResult(QStringLiteral("in")).outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(tree.read(QStringLiteral("in/pack/b.txt")), "beta");
    const QByteArray arguments = tree.read(QStringLiteral("record.args"));
    EXPECT_TRUE(arguments.startsWith("-o\n/dev/fd/")) << arguments.toStdString();
    EXPECT_TRUE(arguments.contains("\n-x\n__MACOSX/*\n*/__MACOSX/*\n")) << arguments.toStdString();
    EXPECT_FALSE(arguments.contains("Sesame42"));
    EXPECT_FALSE(arguments.contains("-P"));
    EXPECT_FALSE(tree.read(QStringLiteral("record.env")).contains("Sesame42"));
}

// Clean extraction cannot decrypt: after its failure the password goes to the tool, as a
// second operation; Cancel leaves only the failed first one.
TEST_F(ExtractionJobTest, AnEncryptedCleanExtractionBecomesTwoOperations)
{
    const QByteArray encrypted = zipToolArchive(tree, {{"a.txt", "alpha"}, {"b.txt", "beta"}}, QStringLiteral("pw"));
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "cancelled");
        const QString folder = answered ? QStringLiteral("answered") : QStringLiteral("cancelled");
        selectArchive(folder + QStringLiteral("/pack.zip"), encrypted);
        prompter.answer = answered ? std::optional<QString>(QStringLiteral("pw")) : std::nullopt;
        prompter.messages.clear();
        tracker.clearErrors();
        const qsizetype before = tracker.results().value().size();
        controller->cleanExtractArchive();
        const int operations = answered ? 2 : 1;
        const QList<FileOperationResult> results = waitForResults(int(before) + operations, folder);
        ASSERT_EQ(results.size(), before + operations);
        const FileOperationResult &clean = results.at(operations - 1);
        EXPECT_EQ(clean.operationType, text("operation.cleanExtract"));
        EXPECT_EQ(clean.outcome, FileOperationOutcome::failed);
        EXPECT_EQ(prompter.messages, QStringList{text("dialog.passwordZip.cleanExtractRetry.message")});
        EXPECT_EQ(tracker.failedFiles().value().first().destinationURL, url(folder + QStringLiteral("/pack")));
        if (answered) {
            EXPECT_EQ(results.first().operationType, text("operation.extract"));
            EXPECT_EQ(results.first().outcome, FileOperationOutcome::succeeded);
            EXPECT_EQ(tree.read(folder + QStringLiteral("/pack/a.txt")), "alpha");
            EXPECT_EQ(host.selected.last(), url(folder + QStringLiteral("/pack")));
        } else {
            EXPECT_EQ(QDir(tree.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"pack.zip"});
        }
    }
}

// Names in a Japanese Windows encoding: Extract hands them to the own reader, which writes
// their text; when encryption hides them from the directory check, the tool's result is caught
// and clean extraction offered.
TEST_F(ExtractionJobTest, NamesThatAreNotUTF8GoToTheOwnReader)
{
    const QByteArray japanese = QByteArray::fromHex("93fa967b"); // 日本 in CP932
    selectArchive(QStringLiteral("plain/pack.zip"),
                  archiveOf({ZipWriter::deflated(japanese + "/" + QByteArray::fromHex("8cea") + ".txt", "go")}));
    controller->extractArchive();
    const FileOperationResult result = waitForResult(QStringLiteral("plain"));
    EXPECT_EQ(result.outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(result.operationType, text("operation.cleanExtract"));
    EXPECT_EQ(tree.read(QStringLiteral("plain/日本/語.txt")), "go");

    const QByteArray encrypted = zipToolArchive(tree, {{japanese + ".txt", "secret"}, {"b.txt", "b"}}, QStringLiteral("pw"));
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "offer accepted" : "offer declined");
        const QString folder = accepted ? QStringLiteral("accepted") : QStringLiteral("declined");
        selectArchive(folder + QStringLiteral("/pack.zip"), encrypted);
        prompter.answer = QStringLiteral("pw");
        prompter.acceptOffer = accepted;
        prompter.messages.clear();
        prompter.offers.clear();
        tracker.clearErrors();
        const qsizetype before = tracker.results().value().size();
        controller->extractArchive();
        const int operations = accepted ? 3 : 1;
        const QList<FileOperationResult> results = waitForResults(int(before) + operations, folder);
        ASSERT_EQ(results.size(), before + operations);
        const FileOperationResult &extract = results.at(operations - 1);
        EXPECT_EQ(extract.outcome, FileOperationOutcome::failed);
        EXPECT_EQ(prompter.offers, QStringList{text("alert.extractFailed.title")});
        EXPECT_EQ(tracker.failedFiles().value().first().errorMessage, text("archive.error.namesNotUTF8"));
        QStringList prompts{text("dialog.passwordZip.extract.message")};
        if (accepted) {
            // The own reader fails on the encrypted entry and the tool extracts it as it stands.
            prompts << text("dialog.passwordZip.cleanExtractRetry.message");
            EXPECT_EQ(results.at(1).operationType, text("operation.cleanExtract"));
            EXPECT_EQ(results.at(1).outcome, FileOperationOutcome::failed);
            EXPECT_EQ(results.first().outcome, FileOperationOutcome::succeeded);
            EXPECT_TRUE(tree.exists(folder + QStringLiteral("/pack/b.txt")));
        } else {
            EXPECT_EQ(QDir(tree.path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"pack.zip"});
        }
        EXPECT_EQ(prompter.messages, prompts);
        // A name that is not UTF-8 is beyond the temporary folder's own clean-up.
        ArchiveUtilities::removeItemIgnoringErrors(url(folder));
    }
}

// Without a selection or a model the commands do nothing.
TEST_F(ExtractionJobTest, NoModelOrNoSelectionDoesNothing)
{
    tree.file(QStringLiteral("pack.zip"), archiveOf({ZipWriter::stored("a", "a")}));
    controller->extractArchive();
    controller->cleanExtractArchive();
    host.selection = {url(QStringLiteral("pack.zip"))};
    host.model = nullptr;
    controller->extractArchive();
    controller->cleanExtractArchive();
    drainEvents();
    EXPECT_TRUE(tracker.activeOperations().value().isEmpty());
    EXPECT_TRUE(tracker.results().value().isEmpty());
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pack.zip"});
}
