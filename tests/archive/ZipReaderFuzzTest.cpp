#include "archive/ZipArchiveExtractor.h"
#include "archive/ZipDirectoryReader.h"
#include "fileops/UniqueFd.h"
#include "support/TempTree.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>

namespace {

// Archives the mutations start from: what the zip tool writes (deflated and stored), an
// encrypted entry and names in CP932.
QList<QByteArray> seedArchives(TempTree &tree)
{
    tree.file(QStringLiteral("src/a/b.txt"), QByteArray("words and more words ").repeated(40));
    tree.file(QStringLiteral("src/a/c/d.bin"), QByteArray(3000, '\x7f'));
    tree.file(QStringLiteral("src/e"), "e");
    QList<QByteArray> seeds;
    for (const QString &option : {QStringLiteral("-rq"), QStringLiteral("-rq0")}) {
        const QString archive = tree.path(QStringLiteral("seed.zip"));
        QFile::remove(archive);
        QProcess zip;
        zip.setWorkingDirectory(tree.path(QStringLiteral("src")));
        zip.start(QStringLiteral("/usr/bin/zip"), {option, archive, QStringLiteral(".")});
        zip.waitForFinished();
        seeds << tree.read(QStringLiteral("seed.zip"));
    }
    ZipWriter encrypted;
    ZipWriter::Entry secret = ZipWriter::deflated("secret.txt", QByteArray("secret ").repeated(50));
    secret.flags = 1;
    encrypted.add(ZipWriter::stored("plain.txt", "plain")).add(secret);
    seeds << encrypted.build();
    ZipWriter japanese;
    japanese.add(ZipWriter::folder(QByteArray::fromHex("93fa967b2f")))
        .add(ZipWriter::deflated(QByteArray::fromHex("93fa967b2f8cea2e747874"), QByteArray("nihongo").repeated(30)));
    seeds << japanese.build();
    return seeds;
}

quint32 interestingValue(std::mt19937 &random, qsizetype size)
{
    const quint32 values[] = {0, 1, 2, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFF, quint32(size), quint32(size - 1),
                              quint32(size + 1), quint32(random())};
    return values[random() % std::size(values)];
}

void put(QByteArray &bytes, qsizetype offset, quint32 value, int width)
{
    for (int i = 0; i < width && offset + i < bytes.size(); ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// The offsets of every central header and end record, where a mutation hurts most.
QList<qsizetype> recordOffsets(const QByteArray &bytes)
{
    QList<qsizetype> offsets;
    for (const char *signature : {"PK\x01\x02", "PK\x05\x06", "PK\x03\x04"}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1))
            offsets << at;
    }
    return offsets;
}

QByteArray mutate(QByteArray bytes, std::mt19937 &random)
{
    const int count = 1 + int(random() % 3);
    for (int n = 0; n < count && !bytes.isEmpty(); ++n) {
        switch (random() % 4) {
        case 0: // flips
            for (int i = 0, flips = 1 + int(random() % 8); i < flips; ++i)
                bytes[random() % bytes.size()] ^= char(1 << (random() % 8));
            break;
        case 1: // cut
            bytes.truncate(qsizetype(random() % bytes.size()));
            break;
        case 2: { // a size, offset, count or length field of a record
            const QList<qsizetype> records = recordOffsets(bytes);
            if (records.isEmpty())
                break;
            const qsizetype record = records.at(random() % records.size());
            const int fields[] = {8, 10, 16, 20, 24, 26, 28, 30, 32, 42};
            const int field = fields[random() % std::size(fields)];
            const bool wide = field == 16 || field == 20 || field == 24 || field == 42;
            put(bytes, record + field, interestingValue(random, bytes.size()), wide ? 4 : 2);
            break;
        }
        default: // anywhere
            put(bytes, qsizetype(random() % bytes.size()), interestingValue(random, bytes.size()), 4);
            break;
        }
    }
    return bytes;
}

QStringList linksAndOutsiders(const QString &sandbox)
{
    QStringList found;
    QDirIterator it(sandbox, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(sandbox).relativeFilePath(it.filePath());
        if (it.fileInfo().isSymLink() || (relative != QLatin1String("a.zip") && relative != QLatin1String("out")
                                          && !relative.startsWith(QLatin1String("out/"))))
            found << relative;
    }
    return found;
}

} // namespace

// Seeded mutations of real archives through the reader and the extraction: no crash, no hang,
// nothing written outside the folder, no link made. A failing input is kept for a fixture.
TEST(ZipReaderFuzzTest, MutatedArchivesNeverCrashOrWriteOutside)
{
    const quint32 seed = qEnvironmentVariableIsSet("VELLUMARCH_FUZZ_SEED")
        ? quint32(qEnvironmentVariableIntValue("VELLUMARCH_FUZZ_SEED"))
        : 20261214u;
    std::cout << "fuzz seed " << seed << std::endl;
    std::mt19937 random(seed);
    TempTree tree;
    const QList<QByteArray> seeds = seedArchives(tree);
    ASSERT_EQ(seeds.size(), 4);
    const QString sandbox = tree.folder(QStringLiteral("sandbox"));
    const QString archive = tree.path(QStringLiteral("sandbox/a.zip"));
    const QString out = tree.path(QStringLiteral("sandbox/out"));
    constexpr int iterations = 1500;
    QElapsedTimer timer;
    timer.start();
    int done = 0;
    int extracted = 0;
    for (; done < iterations && timer.elapsed() < 30'000; ++done) {
        const QByteArray input = mutate(seeds.at(done % seeds.size()), random);
        tree.file(QStringLiteral("sandbox/a.zip"), input);
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        const QByteArray path = QFile::encodeName(archive);
        {
            const UniqueFd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
            ArchiveError error;
            ZipDirectoryReader::readCentralDirectory(fd.get(), error);
        }
        ZipDirectoryReader::topLevelEntryNames(path);
        ZipDirectoryReader::hasNonUTF8EntryNames(path);
        const ZipArchiveExtractor::Result result = ZipArchiveExtractor::extractArchive(path, QFile::encodeName(out));
        EXPECT_TRUE(result.succeeded || result.message) << "iteration " << done;
        extracted += result.succeeded ? 1 : 0;
        const QStringList bad = linksAndOutsiders(sandbox);
        if (!bad.isEmpty()) {
            QFile::copy(archive, tree.path(QStringLiteral("failing.zip")));
            FAIL() << "seed " << seed << " iteration " << done << ": " << bad.join(' ').toStdString()
                   << "; input base64 " << input.toBase64().toStdString();
        }
    }
    std::cout << done << " mutated archives (" << extracted << " extracted) in " << timer.elapsed() << " ms"
              << std::endl;
}
