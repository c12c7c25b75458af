#include "platform/DefaultApplicationOpener.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

TEST(DefaultApplicationOpenerTest, FilesThatCanRunByThemselvesAreRecognised)
{
    TempTree tree;
    struct Case
    {
        const char *name;
        QString path;
        bool mayRun;
    };
    const QString script = tree.file(QStringLiteral("run.sh"), "#!/bin/sh\n");
    QFile::setPermissions(script, kExecutable);
    const QString binary = tree.file(QStringLiteral("tool"), "\x7f" "ELF");
    QFile::setPermissions(binary, kExecutable);
    const QList<Case> cases = {
        {"plain text", tree.file(QStringLiteral("notes.txt"), "x"), false},
        // Its type is a program type, whatever its permission bits say.
        {"script without the execute bit", tree.file(QStringLiteral("plain.sh"), "#!/bin/sh\n"), true},
        {"executable script", script, true},
        {"executable without a name suffix", binary, true},
        {"desktop entry", tree.file(QStringLiteral("app.desktop"), "[Desktop Entry]\nExec=true\n"), true},
        {"link to an executable", tree.symlink(QStringLiteral("link"), script), true},
        {"folder", tree.folder(QStringLiteral("folder")), false},
        {"missing", tree.path(QStringLiteral("missing")), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefaultApplicationOpener::mayRunWhenOpened(QFile::encodeName(c.path)), c.mayRun) << c.name;
}

TEST(DefaultApplicationOpenerTest, ProgramsOpenOnlyAfterAYes)
{
    TempTree tree;
    const QString script = tree.file(QStringLiteral("run me.sh"), "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(script, kExecutable);
    QStringList asked;
    DefaultApplicationOpener refusing([&](const QString &name) {
        asked << name;
        return false;
    });
    EXPECT_EQ(refusing.open(QUrl::fromLocalFile(script)), DefaultApplicationOpener::Result::cancelled);
    EXPECT_EQ(asked, QStringList{QStringLiteral("run me.sh")});

    // Without anyone to ask, the answer is no.
    EXPECT_EQ(DefaultApplicationOpener({}).open(QUrl::fromLocalFile(script)), DefaultApplicationOpener::Result::cancelled);
}

} // namespace

namespace {

TEST(DefaultApplicationOpenerTest, AYesStartsTheProgramItselfWithoutAShell)
{
    TempTree tree;
    // A name a shell would act on: it must reach exec as it stands.
    const QString script = tree.file(QStringLiteral("run $(touch pwned).sh"), "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(script, kExecutable);
    DefaultApplicationOpener agreeing([](const QString &) { return true; });
    EXPECT_EQ(agreeing.open(QUrl::fromLocalFile(script)), DefaultApplicationOpener::Result::opened);
    EXPECT_TRUE(waitUntil([&] { return tree.exists(QStringLiteral("ran")); })) << "it runs in its own folder";
    EXPECT_FALSE(tree.exists(QStringLiteral("pwned")));

    // A script without the execute bit cannot be started without an interpreter: it is not
    // handed to a default application either.
    const QString plain = tree.file(QStringLiteral("plain.sh"), "#!/bin/sh\ntouch plain-ran\n");
    EXPECT_EQ(agreeing.open(QUrl::fromLocalFile(plain)), DefaultApplicationOpener::Result::failed);

    // The launcher hears which files are programs.
    QList<std::pair<QUrl, bool>> launched;
    DefaultApplicationOpener recording([](const QString &) { return true; },
                                       [&](const QUrl &url, bool program) {
                                           launched.append({url, program});
                                           return DefaultApplicationOpener::Result::opened;
                                       });
    const QUrl notes = QUrl::fromLocalFile(tree.file(QStringLiteral("notes.txt"), "x"));
    recording.open(notes);
    recording.open(QUrl::fromLocalFile(script));
    EXPECT_EQ(launched, (QList<std::pair<QUrl, bool>>{{notes, false}, {QUrl::fromLocalFile(script), true}}));
}

} // namespace
