#include "archive/ZipDirectoryReader.h"
#include "archive/ZipNameDecoder.h"
#include "fileops/UniqueFd.h"
#include "support/TempTree.h"
#include "support/ZipWriter.h"

#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::optional<ZipDirectory> readDirectory(const QString &path, ArchiveError &error)
{
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    return ZipDirectoryReader::readCentralDirectory(fd.get(), error);
}

QStringList namesOf(const ZipDirectory &directory)
{
    QStringList names;
    for (const ZipEntry &entry : directory.entries)
        names << entry.fileName;
    return names;
}

ZipWriter threeEntries()
{
    ZipWriter writer;
    writer.add(ZipWriter::folder("a/")).add(ZipWriter::stored("a/b.txt", "bee")).add(ZipWriter::deflated("c.txt", "sea"));
    return writer;
}

} // namespace

TEST(ZipDirectoryReaderTest, FindsTheEndRecordAndWalksTheCountItGives)
{
    struct Case
    {
        const char *label;
        std::function<QByteArray()> archive;
        bool found;
        QStringList names;
        bool complete;
    };
    const QList<Case> cases = {
        {"plain", [] { return threeEntries().build(); }, true, {"a/", "a/b.txt", "c.txt"}, true},
        {"longest comment",
         [] {
             ZipWriter w = threeEntries();
             w.comment = QByteArray(65535, 'x');
             return w.build();
         },
         true, {"a/", "a/b.txt", "c.txt"}, true},
        // Bytes after a full-length comment put the record beyond the searched tail.
        {"record too far from the end",
         [] {
             ZipWriter w = threeEntries();
             w.comment = QByteArray(65535, 'x');
             return w.build() + "!";
         },
         false, {}, false},
        // A record-like signature inside the comment is taken: its fields say 0 entries.
        {"signature in the comment",
         [] {
             ZipWriter w = threeEntries();
             w.comment = QByteArray("PK\x05\x06", 4) + QByteArray(40, '\0');
             return w.build();
         },
         true, {}, true},
        {"count 0",
         [] {
             ZipWriter w = threeEntries();
             w.entryCount = 0;
             return w.build();
         },
         true, {}, true},
        {"count larger than the headers",
         [] {
             ZipWriter w = threeEntries();
             w.entryCount = 5;
             return w.build();
         },
         true, {"a/", "a/b.txt", "c.txt"}, false},
        {"count smaller than the headers",
         [] {
             ZipWriter w = threeEntries();
             w.entryCount = 2;
             return w.build();
         },
         true, {"a/", "a/b.txt"}, true},
        {"shorter than an end record", [] { return QByteArray("PK\x05\x06", 4); }, false, {}, false},
        {"not a zip", [] { return QByteArray(1000, 'z'); }, false, {}, false},
    };
    TempTree tree;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = tree.file(QStringLiteral("t.zip"), c.archive());
        ArchiveError error;
        const std::optional<ZipDirectory> directory = readDirectory(path, error);
        ASSERT_EQ(directory.has_value(), c.found);
        if (!c.found) {
            EXPECT_EQ(error.kind(), ArchiveError::Kind::centralDirectoryNotFound);
            continue;
        }
        EXPECT_EQ(namesOf(*directory), c.names);
        EXPECT_EQ(directory->complete, c.complete);
    }
}

TEST(ZipDirectoryReaderTest, ReadsWhatTheZipToolWritesIncludingStreamedEntries)
{
    TempTree tree;
    tree.file(QStringLiteral("src/a/b.txt"), "hello");
    tree.file(QStringLiteral("src/c.bin"), QByteArray(100000, 'q'));
    QProcess zip;
    zip.setWorkingDirectory(tree.path(QStringLiteral("src")));
    zip.start(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-rq"), tree.path(QStringLiteral("t.zip")), QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished()) << "zip missing";
    ASSERT_EQ(zip.exitCode(), 0);
    ArchiveError error;
    std::optional<ZipDirectory> directory = readDirectory(tree.path(QStringLiteral("t.zip")), error);
    ASSERT_TRUE(directory);
    QStringList names = namesOf(*directory);
    names.sort();
    EXPECT_EQ(names, (QStringList{"a/", "a/b.txt", "c.bin"}));
    for (const ZipEntry &entry : directory->entries) {
        if (entry.fileName == QLatin1String("c.bin")) {
            EXPECT_EQ(entry.compressionMethod, 8);
            EXPECT_EQ(entry.uncompressedSize, 100000u);
            EXPECT_EQ(entry.crc32, ZipWriter::crc32Of(QByteArray(100000, 'q')));
        }
    }

    // Standard input is streamed: sizes follow the data in a descriptor, the directory has them.
    QProcess streamed;
    streamed.start(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-q"), tree.path(QStringLiteral("s.zip")), QStringLiteral("-")});
    streamed.write(QByteArray(5000, 'w'));
    streamed.closeWriteChannel();
    ASSERT_TRUE(streamed.waitForFinished());
    ASSERT_EQ(streamed.exitCode(), 0);
    directory = readDirectory(tree.path(QStringLiteral("s.zip")), error);
    ASSERT_TRUE(directory);
    ASSERT_EQ(directory->entries.size(), 1);
    EXPECT_EQ(directory->entries.first().uncompressedSize, 5000u);
    EXPECT_EQ(directory->entries.first().crc32, ZipWriter::crc32Of(QByteArray(5000, 'w')));
}

TEST(ZipDirectoryReaderTest, DecodesNamesByFlagAndThenByTheJapaneseEncodings)
{
    const QByteArray cp932 = QByteArray::fromHex("93fa967b8cea2e747874"); // 日本語.txt
    // 0x87 0x40 (circled one) is a character of CP932's NEC row, not of plain Shift-JIS.
    const QByteArray cp932Only = QByteArray::fromHex("8740");
    // A lone lead byte is neither CP932 nor Shift-JIS: Latin-1 takes it.
    const QByteArray latin1 = QByteArray::fromHex("e9");
    struct Case
    {
        const char *label;
        QByteArray bytes;
        quint16 flags;
        QString expected;
    };
    const QList<Case> cases = {
        {"flagged UTF-8", QStringLiteral("日本語.txt").toUtf8(), 0x0800, QStringLiteral("日本語.txt")},
        {"flagged but not UTF-8", cp932, 0x0800, QStringLiteral("unknown")},
        {"unflagged UTF-8", QStringLiteral("日本語.txt").toUtf8(), 0, QStringLiteral("日本語.txt")},
        {"unflagged CP932", cp932, 0, QStringLiteral("日本語.txt")},
        {"CP932-only character", cp932Only, 0, QStringLiteral("①")},
        {"Latin-1", latin1, 0, QStringLiteral("é")},
        {"empty, flagged", {}, 0x0800, QString()},
        {"empty, unflagged", {}, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ZipNameDecoder::decode(c.bytes, c.flags), c.expected);
    }
    EXPECT_FALSE(ZipNameDecoder::fromShiftJis(latin1));
    EXPECT_FALSE(ZipNameDecoder::fromCp932(latin1));
}

TEST(ZipDirectoryReaderTest, TellsMacMetadataFromNamesThatOnlyLookLikeIt)
{
    for (const char *junk : {"__MACOSX/a.txt", "x/._a.txt", "x/.DS_Store", "x/.Trashes/y", ".fseventsd",
                             "a/.Spotlight-V100/", "/.TemporaryItems/x"})
        EXPECT_TRUE(ZipDirectoryReader::isMacJunkPath(QString::fromUtf8(junk))) << junk;
    for (const char *kept : {"x/.DS_Store.bak", "x/__macosx/y", "a._b", "x\\._y/z", "_.DS_Store"})
        EXPECT_FALSE(ZipDirectoryReader::isMacJunkPath(QString::fromUtf8(kept))) << kept;
}

TEST(ZipDirectoryReaderTest, TopLevelNamesAndNamesThatNeedDetection)
{
    TempTree tree;
    ZipWriter plain = threeEntries();
    plain.add(ZipWriter::stored("__MACOSX/._c.txt", "junk")).add(ZipWriter::stored("._d", "junk"));
    const QString plainPath = tree.file(QStringLiteral("plain.zip"), plain.build());
    EXPECT_EQ(ZipDirectoryReader::topLevelEntryNames(QFile::encodeName(plainPath)),
              (QStringList{"a", "a", "c.txt"}));
    EXPECT_FALSE(ZipDirectoryReader::topLevelEntryNames(QFile::encodeName(tree.file(QStringLiteral("bad.zip"), "nope"))));
    EXPECT_FALSE(ZipDirectoryReader::topLevelEntryNames(QFile::encodeName(tree.path(QStringLiteral("missing.zip")))));

    auto entryWith = [](const QByteArray &name, quint16 flags) {
        ZipWriter::Entry entry = ZipWriter::stored(name, "x");
        entry.flags = flags;
        return entry;
    };
    const QByteArray cp932 = QByteArray::fromHex("93fa967b");
    struct Case
    {
        const char *label;
        ZipWriter::Entry entry;
        bool needsDetection;
    };
    const QList<Case> cases = {
        {"ASCII", entryWith("plain.txt", 0), false},
        {"flagged UTF-8", entryWith(QStringLiteral("日本").toUtf8(), 0x0800), false},
        {"encrypted CP932", entryWith(cp932, 0x0001), false},
        {"CP932", entryWith(cp932, 0), true},
        {"unflagged UTF-8", entryWith(QStringLiteral("日本").toUtf8(), 0), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ZipWriter writer;
        writer.add(ZipWriter::stored("ascii.txt", "a")).add(c.entry);
        const QString path = tree.file(QStringLiteral("n.zip"), writer.build());
        EXPECT_EQ(ZipDirectoryReader::hasNonUTF8EntryNames(QFile::encodeName(path)), c.needsDetection);
    }
    EXPECT_FALSE(ZipDirectoryReader::hasNonUTF8EntryNames(QFile::encodeName(tree.path(QStringLiteral("missing.zip")))));
}
