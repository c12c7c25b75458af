#include "platform/ApplicationCatalog.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Desktop entries and a default written into the test's own XDG folders before GIO first looks.
class ApplicationCatalogTest : public testing::Test
{
protected:
    TempTree tree;
    QString applications;
    QString record;

    void SetUp() override
    {
        applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir().mkpath(applications);
        record = tree.path(QStringLiteral("opened"));
        // A program that writes the paths it is given, one a line.
        const QString recorder = tree.file(QStringLiteral("recorder"),
                                           "#!/bin/sh\nfor f in \"$@\"; do printf '%s\\n' \"$f\" >> \"" + QFile::encodeName(record)
                                               + "\"; done\n");
        QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        entry(QStringLiteral("vellumarch-test-both"), QStringLiteral("Zeta Both"), QStringLiteral("text/plain;image/png;"), recorder);
        entry(QStringLiteral("vellumarch-test-text"), QStringLiteral("Text Only"), QStringLiteral("text/plain;"), recorder);
        entry(QStringLiteral("vellumarch-test-image"), QStringLiteral("Image Only"), QStringLiteral("image/png;"), recorder);
        // GIO finds the types of a folder's entries in its cache, as update-desktop-database writes it.
        QFile cache(applications + QStringLiteral("/mimeinfo.cache"));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write("[MIME Cache]\ntext/plain=vellumarch-test-both.desktop;vellumarch-test-text.desktop;\n"
                    "image/png=vellumarch-test-both.desktop;vellumarch-test-image.desktop;\n");
        cache.close();
        QFile defaults(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("[Default Applications]\ntext/plain=vellumarch-test-text.desktop\n");
    }

    void entry(const QString &id, const QString &name, const QString &types, const QString &program)
    {
        QFile file(applications + QLatin1Char('/') + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %F\nMimeType=%3\n")
                       .arg(name, program, types)
                       .toUtf8());
    }

    QUrl app(const QString &id) const { return QUrl::fromLocalFile(applications + QLatin1Char('/') + id + QStringLiteral(".desktop")); }
};

TEST_F(ApplicationCatalogTest, OnlyApplicationsThatOpenEveryTypeAreOffered)
{
    ApplicationCatalog &catalog = ApplicationCatalog::system();
    const QUrl text = QUrl::fromLocalFile(tree.file(QStringLiteral("a.txt"), "x"));
    const QUrl text2 = QUrl::fromLocalFile(tree.file(QStringLiteral("b.txt"), "y"));
    const QUrl image = QUrl::fromLocalFile(tree.file(QStringLiteral("c.png"), "\x89PNG\r\n\x1a\n"));

    const QList<QUrl> forText = catalog.applicationsForURLs({text, text2});
    EXPECT_TRUE(forText.contains(app(QStringLiteral("vellumarch-test-both"))));
    EXPECT_TRUE(forText.contains(app(QStringLiteral("vellumarch-test-text"))));
    EXPECT_FALSE(forText.contains(app(QStringLiteral("vellumarch-test-image"))));

    const QList<QUrl> mixed = catalog.applicationsForURLs({text, image});
    EXPECT_TRUE(mixed.contains(app(QStringLiteral("vellumarch-test-both"))));
    EXPECT_FALSE(mixed.contains(app(QStringLiteral("vellumarch-test-text"))));
    EXPECT_FALSE(mixed.contains(app(QStringLiteral("vellumarch-test-image"))));
    EXPECT_TRUE(catalog.applicationsForURLs({}).isEmpty());

    EXPECT_EQ(catalog.defaultApplicationForURL(text), app(QStringLiteral("vellumarch-test-text")));
    EXPECT_EQ(catalog.displayName(app(QStringLiteral("vellumarch-test-both"))), QStringLiteral("Zeta Both"));
    EXPECT_TRUE(catalog.allApplications().contains(app(QStringLiteral("vellumarch-test-image"))));
}

TEST_F(ApplicationCatalogTest, FilesAreHandedToTheApplicationByPath)
{
    const QString odd = tree.file(QStringLiteral("it's a file.txt"), "x");
    const QString other = tree.file(QStringLiteral("two.txt"), "y");
    ASSERT_TRUE(ApplicationCatalog::system().openURLs({QUrl::fromLocalFile(odd), QUrl::fromLocalFile(other)},
                                                      app(QStringLiteral("vellumarch-test-both"))));
    ASSERT_TRUE(waitUntil([&] { return QFile(record).size() > 0 && tree.read(QStringLiteral("opened")).count('\n') == 2; }));
    EXPECT_EQ(tree.read(QStringLiteral("opened")), (QFile::encodeName(odd) + '\n' + QFile::encodeName(other) + '\n'));
    EXPECT_FALSE(ApplicationCatalog::system().openURLs({QUrl::fromLocalFile(odd)}, QUrl::fromLocalFile(tree.path(QStringLiteral("none.desktop")))));
}

} // namespace
