#include "archive/ZipArchiveExtractor.h"
#include "archive/ZipExtractionCheck.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Kind = ArchiveError::Kind;

// Every path below root, relative, sorted; links marked with " ->".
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

// An archive in a sandbox folder, extracted into sandbox/out: whatever the archive says,
// nothing may appear in the sandbox but the archive and out.
struct Sandbox
{
    TempTree tree;
    QString archive = tree.path(QStringLiteral("sandbox/a.zip"));
    QString out = tree.folder(QStringLiteral("sandbox/out"));

    ZipArchiveExtractor::Result extract(const QByteArray &bytes, const std::function<bool()> &isCancelled = {})
    {
        tree.file(QStringLiteral("sandbox/a.zip"), bytes);
        return ZipArchiveExtractor::extractArchive(QFile::encodeName(archive), QFile::encodeName(out), isCancelled);
    }

    QStringList outside() const
    {
        QStringList paths = treeOf(tree.path(QStringLiteral("sandbox")));
        paths.removeIf([](const QString &p) { return p == QLatin1String("a.zip") || p.startsWith(QLatin1String("out/")); });
        return paths;
    }
};

ZipWriter::Entry withFlags(ZipWriter::Entry entry, quint16 flags)
{
    entry.flags = flags;
    return entry;
}

QByteArray archiveOf(std::initializer_list<ZipWriter::Entry> entries)
{
    ZipWriter writer;
    for (const ZipWriter::Entry &entry : entries)
        writer.add(entry);
    return writer.build();
}

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = char(seed >> 24);
    }
    return bytes;
}

} // namespace

TEST(ZipArchiveExtractorTest, ExtractsWhatTheZipToolWroteAndLeavesMetadataOut)
{
    TempTree tree;
    const QByteArray big = randomBytes(1 << 20, 7) + QByteArray(1 << 20, 'z');
    tree.file(QStringLiteral("src/a/b.txt"), "bee");
    tree.file(QStringLiteral("src/a/empty"), {});
    tree.folder(QStringLiteral("src/a/nothing"));
    tree.file(QStringLiteral("src/big.bin"), big);
    tree.file(QStringLiteral("src/__MACOSX/._big.bin"), "junk");
    tree.file(QStringLiteral("src/._c"), "junk");
    tree.file(QStringLiteral("src/a/.DS_Store"), "junk");
    for (const QStringList &options : {QStringList{QStringLiteral("-rq")}, QStringList{QStringLiteral("-rq0")}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const QString archive = tree.path(QStringLiteral("t.zip"));
        QFile::remove(archive);
        QProcess zip;
        zip.setWorkingDirectory(tree.path(QStringLiteral("src")));
        zip.start(QStringLiteral("/usr/bin/zip"), options + QStringList{archive, QStringLiteral(".")});
        ASSERT_TRUE(zip.waitForFinished());
        ASSERT_EQ(zip.exitCode(), 0);
        QDir(tree.path(QStringLiteral("out"))).removeRecursively();
        const QString out = tree.folder(QStringLiteral("out"));

        const ZipArchiveExtractor::Result result =
            ZipArchiveExtractor::extractArchive(QFile::encodeName(archive), QFile::encodeName(out));

        ASSERT_TRUE(result.succeeded) << result.message.value_or(QString()).toStdString();
        EXPECT_FALSE(result.message);
        EXPECT_TRUE(result.rejectedNames.isEmpty());
        EXPECT_EQ(treeOf(out), (QStringList{"a/", "a/b.txt", "a/empty", "a/nothing/", "big.bin"}));
        EXPECT_EQ(tree.read(QStringLiteral("out/big.bin")), big);
        EXPECT_EQ(tree.read(QStringLiteral("out/a/b.txt")), "bee");
    }
}

TEST(ZipArchiveExtractorTest, NamesStayInsideTheFolderAndUnsafeOnesAreFailuresNotSilence)
{
    const QByteArray longComponent(256, 'n');
    const QByteArray longestComponent(255, 'n');
    struct Case
    {
        const char *label;
        ZipWriter::Entry entry;
        QStringList written;  // besides keep.txt
        QStringList rejected;
    };
    const QList<Case> cases = {
        {"dot-dot", ZipWriter::stored("../evil.txt", "e"), {}, {"../evil.txt"}},
        {"dot-dot deeper", ZipWriter::stored("x/../../evil.txt", "e"), {}, {"x/../../evil.txt"}},
        {"absolute", ZipWriter::stored("/abs.txt", "e"), {"abs.txt"}, {}},
        {"repeated slashes and dots", ZipWriter::stored("//d/./e.txt", "e"), {"d/", "d/e.txt"}, {}},
        {"NUL", withFlags(ZipWriter::stored(QByteArray("a\0b", 3), "e"), 0x0800), {}, {QString::fromUtf8("a\0b", 3)}},
        {"component over 255 bytes", ZipWriter::stored(longComponent, "e"), {}, {QString::fromLatin1(longComponent)}},
        {"component of 255 bytes", ZipWriter::stored(longestComponent, "e"), {QString::fromLatin1(longestComponent)}, {}},
        {"nothing left", ZipWriter::folder("/./"), {}, {"/./"}},
        {"metadata is not a failure", ZipWriter::stored("__MACOSX/../../evil", "e"), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Sandbox sandbox;
        const ZipArchiveExtractor::Result result = sandbox.extract(archiveOf({c.entry, ZipWriter::stored("keep.txt", "k")}));
        EXPECT_TRUE(result.succeeded);
        EXPECT_EQ(result.rejectedNames, c.rejected);
        QStringList expected = c.written;
        expected << QStringLiteral("keep.txt");
        expected.sort();
        EXPECT_EQ(treeOf(sandbox.out), expected);
        EXPECT_TRUE(sandbox.outside().isEmpty()) << sandbox.outside().join(' ').toStdString();
    }
}

TEST(ZipArchiveExtractorTest, HostileArchivesFailBeforeOrWhileWritingAndNeverWriteOutside)
{
    const QByteArray text = QByteArray("the same words again and again ").repeated(200);
    auto deflatedDeclaring = [&](quint32 declaredSize) {
        ZipWriter::Entry entry = ZipWriter::deflated("f.txt", text);
        entry.uncompressedSize = declaredSize;
        return entry;
    };
    auto badCrc = [&](ZipWriter::Entry entry) {
        entry.crc ^= 1;
        return entry;
    };
    struct Case
    {
        const char *label;
        std::function<QByteArray()> archive;
        Kind kind;
        // Refused by the whole-directory check: nothing at all may be written.
        bool nothingWritten;
    };
    const QList<Case> cases = {
        {"encrypted entry", [] {
             // Traditional encryption stores a 12-byte header before the data.
             ZipWriter::Entry entry = withFlags(ZipWriter::stored("b", "cipher"), 1);
             entry.data.prepend(QByteArray(12, '\x5a'));
             entry.compressedSize = quint32(entry.data.size());
             return archiveOf({ZipWriter::stored("a", "a"), entry});
         },
         Kind::encryptedEntries, true},
        {"method 12", [] {
             ZipWriter::Entry entry = ZipWriter::stored("a", "x");
             entry.method = 12;
             return archiveOf({ZipWriter::stored("first", "f"), entry});
         },
         Kind::unsupportedCompressionMethod, true},
        {"deflate claims more than 1032 times its size", [&] {
             ZipWriter::Entry entry = ZipWriter::deflated("z", QByteArray(100, 'z'));
             entry.uncompressedSize = entry.compressedSize * 1033;
             return archiveOf({ZipWriter::stored("first", "f"), entry});
         },
         Kind::invalidZipFile, true},
        {"stored sizes differ", [] {
             ZipWriter::Entry entry = ZipWriter::stored("s", "abc");
             entry.uncompressedSize = 1000;
             return archiveOf({ZipWriter::stored("first", "f"), entry});
         },
         Kind::invalidZipFile, true},
        {"two entries share their data", [] {
             ZipWriter::Entry second = ZipWriter::stored("second", "f");
             second.localHeaderOffset = 0;
             second.centralOnly = true;
             return archiveOf({ZipWriter::stored("first", "f"), second});
         },
         Kind::invalidZipFile, true},
        {"data runs into the directory", [] {
             ZipWriter::Entry entry = ZipWriter::stored("a", "abc");
             entry.compressedSize = entry.uncompressedSize = 100;
             return archiveOf({entry});
         },
         Kind::invalidZipFile, true},
        {"local header missing", [] {
             ZipWriter::Entry entry = ZipWriter::stored("a", "abc");
             entry.localHeaderOffset = 2;
             entry.centralOnly = true;
             return archiveOf({ZipWriter::stored("first", "f"), entry});
         },
         Kind::invalidZipFile, true},
        {"directory cut before its count", [] {
             ZipWriter writer;
             writer.add(ZipWriter::stored("a", "a"));
             writer.entryCount = 2;
             return writer.build();
         },
         Kind::invalidZipFile, true},
        {"ZIP64 marker", [] {
             ZipWriter::Entry entry = ZipWriter::stored("a", "a");
             entry.uncompressedSize = 0xFFFFFFFFu;
             return archiveOf({entry});
         },
         Kind::zip64Unsupported, true},
        {"ZIP64 records", [] {
             ZipWriter writer;
             writer.zip64 = true;
             writer.add(ZipWriter::stored("a", "a"));
             return writer.build();
         },
         Kind::zip64Unsupported, true},
        {"a symbolic link", [] { return archiveOf({ZipWriter::stored("a.txt", "a"), ZipWriter::symlink("link", "/etc/passwd")}); },
         Kind::symbolicLinkEntries, true},
        {"folder where a file is", [] { return archiveOf({ZipWriter::stored("x", "../outside"), ZipWriter::stored("x/y", "y")}); },
         Kind::invalidZipFile, true},
        {"file where a folder is", [] { return archiveOf({ZipWriter::folder("x/"), ZipWriter::stored("x", "x")}); },
         Kind::invalidZipFile, true},
        {"cut archive", [] { return archiveOf({ZipWriter::stored("a", QByteArray(1000, 'a'))}).left(600); },
         Kind::centralDirectoryNotFound, true},
        {"bad CRC, stored", [&] { return archiveOf({badCrc(ZipWriter::stored("f.txt", text))}); }, Kind::invalidZipFile, false},
        {"bad CRC, deflated", [&] { return archiveOf({badCrc(ZipWriter::deflated("f.txt", text))}); }, Kind::invalidZipFile, false},
        {"decodes to more than declared", [&] { return archiveOf({deflatedDeclaring(text.size() - 1)}); },
         Kind::decompressionFailed, false},
        {"decodes to less than declared", [&] { return archiveOf({deflatedDeclaring(text.size() + 1)}); },
         Kind::decompressionFailed, false},
        {"deflate stream cut", [&] {
             ZipWriter::Entry entry = ZipWriter::deflated("f.txt", randomBytes(5000, 3));
             entry.data.chop(100);
             entry.compressedSize = quint32(entry.data.size());
             return archiveOf({entry});
         },
         Kind::decompressionFailed, false},
        {"not deflate data", [&] {
             ZipWriter::Entry entry = ZipWriter::deflated("f.txt", text);
             entry.data.fill('\xff');
             return archiveOf({entry});
         },
         Kind::decompressionFailed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Sandbox sandbox;
        const ZipArchiveExtractor::Result result = sandbox.extract(c.archive());
        EXPECT_FALSE(result.succeeded);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.error.kind(), c.kind) << result.error.description().toStdString();
        EXPECT_EQ(result.message, result.error.localizedDescription());
        EXPECT_FALSE(result.message.value_or(QString()).isEmpty());
        if (c.nothingWritten) {
            EXPECT_TRUE(treeOf(sandbox.out).isEmpty()) << treeOf(sandbox.out).join(' ').toStdString();
        }
        EXPECT_TRUE(sandbox.outside().isEmpty()) << sandbox.outside().join(' ').toStdString();
    }
}

TEST(ZipArchiveExtractorTest, EmptyEntriesDuplicatesAndUnplannedFoldersAsTheArchiveSays)
{
    Sandbox sandbox;
    ZipWriter::Entry emptyDeflated = ZipWriter::deflated("empty-deflated", {});
    const ZipArchiveExtractor::Result result = sandbox.extract(archiveOf(
        {ZipWriter::stored("empty-stored", {}), emptyDeflated, ZipWriter::stored("c/d.txt", "first"),
         ZipWriter::deflated("c/d.txt", "second wins"), ZipWriter::folder("a/"), ZipWriter::stored("a/b.txt", "b")}));
    ASSERT_TRUE(result.succeeded) << result.message.value_or(QString()).toStdString();
    EXPECT_EQ(treeOf(sandbox.out),
              (QStringList{"a/", "a/b.txt", "c/", "c/d.txt", "empty-deflated", "empty-stored"}));
    EXPECT_EQ(sandbox.tree.read(QStringLiteral("sandbox/out/c/d.txt")), "second wins");
    EXPECT_EQ(QFileInfo(sandbox.out + QStringLiteral("/empty-deflated")).size(), 0);
}

TEST(ZipArchiveExtractorTest, NamesInJapaneseWindowsEncodingsAreWrittenAsTheirText)
{
    Sandbox sandbox;
    const ZipArchiveExtractor::Result result = sandbox.extract(
        archiveOf({ZipWriter::stored(QByteArray::fromHex("93fa967b2f8cea2e747874"), "j")})); // 日本/語.txt
    ASSERT_TRUE(result.succeeded);
    EXPECT_EQ(treeOf(sandbox.out), (QStringList{QStringLiteral("日本/"), QStringLiteral("日本/語.txt")}));
}

TEST(ZipArchiveExtractorTest, ExistingItemsAndUnopenableArchivesFailWithTheirMessages)
{
    {
        SCOPED_TRACE("an item of the same name is never written over");
        Sandbox sandbox;
        sandbox.tree.folder(QStringLiteral("sandbox/out/taken"));
        const ZipArchiveExtractor::Result result = sandbox.extract(archiveOf({ZipWriter::stored("taken", "t")}));
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(result.error.kind(), Kind::fileWriteFailed);
        EXPECT_EQ(treeOf(sandbox.out), QStringList{"taken/"});
    }
    {
        SCOPED_TRACE("a link in the folder is not followed");
        Sandbox sandbox;
        sandbox.tree.symlink(QStringLiteral("sandbox/out/x"), sandbox.tree.folder(QStringLiteral("elsewhere")));
        const ZipArchiveExtractor::Result result = sandbox.extract(archiveOf({ZipWriter::stored("x/y", "y")}));
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(result.error.kind(), Kind::fileSystem);
        EXPECT_TRUE(treeOf(sandbox.tree.path(QStringLiteral("elsewhere"))).isEmpty());
    }
    {
        SCOPED_TRACE("no archive");
        TempTree tree;
        const ZipArchiveExtractor::Result result = ZipArchiveExtractor::extractArchive(
            QFile::encodeName(tree.path(QStringLiteral("missing.zip"))), QFile::encodeName(tree.root()));
        EXPECT_FALSE(result.succeeded);
        EXPECT_FALSE(result.message.value_or(QString()).isEmpty());
    }
}

TEST(ZipArchiveExtractorTest, CancelBeforeTheFirstEntryOrInsideALargeOne)
{
    const QByteArray large = randomBytes(3 * 1024 * 1024, 11);
    const QByteArray archive = archiveOf({ZipWriter::deflated("large.bin", large), ZipWriter::stored("after", "a")});
    {
        Sandbox sandbox;
        const ZipArchiveExtractor::Result result = sandbox.extract(archive, [] { return true; });
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.succeeded);
        EXPECT_FALSE(result.message);
        EXPECT_TRUE(treeOf(sandbox.out).isEmpty());
    }
    {
        // The test is asked per chunk: a cancel inside the first entry stops it there.
        Sandbox sandbox;
        int asked = 0;
        const ZipArchiveExtractor::Result result = sandbox.extract(archive, [&asked] { return ++asked > 3; });
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(treeOf(sandbox.out), QStringList{"large.bin"});
        EXPECT_LT(QFileInfo(sandbox.out + QStringLiteral("/large.bin")).size(), large.size());
    }
}

TEST(ZipArchiveExtractorTest, DeclaredTotalMustFitTheVolumeLessItsReserve)
{
    ScratchVolume volume(16 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    const QString archive = tree.path(QStringLiteral("zeros.zip"));
    // 20 MB of zeros deflate to about 20 KB: a plausible ratio, too much for the volume.
    ZipWriter writer;
    writer.add(ZipWriter::stored("small", "s")).add(ZipWriter::deflated("zeros", QByteArray(20'000'000, '\0')));
    writer.write(archive);
    const QString out = volume.path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));

    const ZipArchiveExtractor::Result result =
        ZipArchiveExtractor::extractArchive(QFile::encodeName(archive), QFile::encodeName(out));

    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.error.kind(), Kind::notEnoughSpace);
    EXPECT_TRUE(treeOf(out).isEmpty());

    // 15.5 MB would fit the 16 MiB volume, not its 10 % reserve.
    ZipWriter almost;
    almost.add(ZipWriter::deflated("zeros", QByteArray(15'500'000, '\0')));
    almost.write(archive);
    EXPECT_EQ(ZipArchiveExtractor::extractArchive(QFile::encodeName(archive), QFile::encodeName(out)).error.kind(),
              Kind::notEnoughSpace);
}

namespace {

// The size check reads a real ZIP64 archive (the zip tool's own, with 64-bit fields only where it
// needs them) and lets it through when it fits; the own reader refuses it by its format.
TEST(ZipExtractionCheckTest, ARealZip64ArchiveIsMeasuredAndCleanExtractNamesItsFormat)
{
    TempTree tree;
    tree.file(QStringLiteral("in/a.txt"), "hello\n");
    tree.file(QStringLiteral("in/zeros"), QByteArray(100000, '\0'));
    QProcess zip;
    zip.setWorkingDirectory(tree.path(QStringLiteral("in")));
    zip.start(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-q"), QStringLiteral("-fz"), tree.path(QStringLiteral("z64.zip")),
                                              QStringLiteral("a.txt"), QStringLiteral("zeros")});
    if (!zip.waitForStarted())
        GTEST_SKIP() << "the zip tool is not installed";
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
    const int archive = ::open(QFile::encodeName(tree.path(QStringLiteral("z64.zip"))).constData(), O_RDONLY | O_CLOEXEC);
    const int destination = ::open(QFile::encodeName(tree.root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const ArchiveError error = ZipExtractionCheck::checkSizeLimits(archive, destination);
    EXPECT_FALSE(error.isError()) << error.description().toStdString();
    ::close(archive);
    ::close(destination);

    Sandbox sandbox;
    const ZipArchiveExtractor::Result result = sandbox.extract(tree.read(QStringLiteral("z64.zip")));
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.error.kind(), ArchiveError::Kind::zip64Unsupported);
}

} // namespace
