#include "archive/ArchiveUtilities.h"
#include "platform/L10n.h"

#include "ArchiveTestSupport.h"
#include "support/TempTree.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace ArchiveTestSupport;

namespace {

QUrl zipOf(TempTree &tree, const QString &name, const QStringList &extraArguments)
{
    tree.file(QStringLiteral("member.txt"), "contents");
    QProcess zip;
    zip.setWorkingDirectory(tree.root());
    zip.start(QStringLiteral("/usr/bin/zip"), QStringList{QStringLiteral("-q")} + extraArguments
                                                   + QStringList{name, QStringLiteral("member.txt")});
    zip.waitForFinished(-1);
    return QUrl::fromLocalFile(tree.path(name));
}

} // namespace

TEST(ArchiveUtilitiesTest, PasswordProtectionFromTheTestRun)
{
    TempTree tree;
    EXPECT_TRUE(ArchiveUtilities::isPasswordProtectedArchive(
        zipOf(tree, QStringLiteral("locked.zip"), {QStringLiteral("-P"), QStringLiteral("pw")})));
    EXPECT_FALSE(ArchiveUtilities::isPasswordProtectedArchive(zipOf(tree, QStringLiteral("plain.zip"), {})));
    EXPECT_FALSE(ArchiveUtilities::isPasswordProtectedArchive(
        QUrl::fromLocalFile(tree.file(QStringLiteral("not-a-zip.zip"), "just text"))));
    EXPECT_FALSE(ArchiveUtilities::isPasswordProtectedArchive(
        zipOf(tree, QStringLiteral("locked2.zip"), {QStringLiteral("-P"), QStringLiteral("pw")}),
        QStringLiteral("/nonexistent/unzip")));
}

TEST(ArchiveUtilitiesTest, EncryptionWordsInTheOutput)
{
    const struct
    {
        const char *output;
        bool encrypted;
    } cases[] = {
        {"   skipping: a.txt                   unable to get password", true},
        {"PASSWORD incorrect", true},
        {"file is EnCrYpTeD", true},
        {"End-of-central-directory signature not found.", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArchiveUtilities::outputIndicatesEncryptedArchive(QString::fromUtf8(c.output)), c.encrypted)
            << c.output;
}

TEST(ArchiveUtilitiesTest, TotalByteCount)
{
    TempTree tree;
    tree.file(QStringLiteral("F/ten"), QByteArray(10, 'x'));
    tree.file(QStringLiteral("F/sub/twenty"), QByteArray(20, 'x'));
    tree.file(QStringLiteral("F/.hidden"), QByteArray(5, 'x'));
    tree.file(QStringLiteral("F/Thing.app/Contents/big"), QByteArray(100, 'x'));
    tree.symlink(QStringLiteral("F/link"), tree.path(QStringLiteral("F/ten")));
    tree.file(QStringLiteral("empty"));
    tree.folder(QStringLiteral("emptyFolder"));
    const auto url = [&](const char *relative) { return QUrl::fromLocalFile(tree.path(QLatin1String(relative))); };

    EXPECT_EQ(ArchiveUtilities::totalByteCount({}), 1);
    EXPECT_EQ(ArchiveUtilities::totalByteCount({url("empty")}), 1);
    EXPECT_EQ(ArchiveUtilities::totalByteCount({url("emptyFolder")}), 1);
    EXPECT_EQ(ArchiveUtilities::totalByteCount({url("F")}), 35);
    // A package given directly is counted like a folder.
    EXPECT_EQ(ArchiveUtilities::totalByteCount({url("F/Thing.app"), url("F/ten")}), 110);
}

TEST(ArchiveUtilitiesTest, TrimmedNameOrLocalizedDefault)
{
    const QString fallback = L10n::text(QStringLiteral("archive.error.compressFailed"));
    const QString key = QStringLiteral("archive.error.compressFailed");
    EXPECT_EQ(ArchiveUtilities::trimmedNameOrLocalizedDefault(QStringLiteral(" \n word \t\n"), key), "word");
    EXPECT_EQ(ArchiveUtilities::trimmedNameOrLocalizedDefault(std::nullopt, key), fallback);
    EXPECT_EQ(ArchiveUtilities::trimmedNameOrLocalizedDefault(QStringLiteral(" \n "), key), fallback);
}

TEST(ArchiveUtilitiesTest, RemoveItemIgnoringErrors)
{
    TempTree tree;
    tree.file(QStringLiteral("F/a/b"));
    tree.file(QStringLiteral("file"));
    ArchiveUtilities::removeItemIgnoringErrors(QUrl::fromLocalFile(tree.path(QStringLiteral("F"))));
    ArchiveUtilities::removeItemIgnoringErrors(QUrl::fromLocalFile(tree.path(QStringLiteral("file"))));
    ArchiveUtilities::removeItemIgnoringErrors(QUrl::fromLocalFile(tree.path(QStringLiteral("missing"))));
    EXPECT_FALSE(tree.exists(QStringLiteral("F")));
    EXPECT_FALSE(tree.exists(QStringLiteral("file")));
}
