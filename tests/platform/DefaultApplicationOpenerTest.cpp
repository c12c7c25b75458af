#include "platform/DefaultApplicationOpener.h"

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
