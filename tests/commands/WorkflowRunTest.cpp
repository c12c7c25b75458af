#include "commands/AutomatorProvider.h"
#include "commands/CLIAutomatorWorkflowExecutor.h"
#include "commands/ExtensionActionManager.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Workflows as the user keeps them: scripts in a Services folder, run for real.
class WorkflowRunTest : public testing::Test
{
protected:
    TempTree tree;
    std::unique_ptr<ExtensionActionManager> manager;

    void SetUp() override
    {
        tree.folder("Services");
        manager = ExtensionActionManager::makeWorkflowManager(QFile::encodeName(tree.path("Services")));
    }

    // An executable workflow file (or, inFolder, X.workflow/run) with a shell body.
    QString workflow(const QString &name, const QByteArray &body, bool inFolder = false)
    {
        const QString path = inFolder ? tree.file("Services/" + name + ".workflow/run", "#!/bin/sh\n" + body)
                                      : tree.file("Services/" + name + ".workflow", "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    ActionRunResult run(const QString &name, const ActionExecutionContext &context)
    {
        const std::optional<ActionDefinition> action =
            manager->action(AutomatorProvider::idPrefix + tree.path("Services/" + name + ".workflow"));
        EXPECT_TRUE(action);
        std::optional<ActionRunResult> result;
        if (action)
            manager->run(*action, context, [&](const ActionRunResult &r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 60000));
        return result.value_or(ActionRunResult{});
    }

    QUrl url(const QString &relative) const { return QUrl::fromLocalFile(tree.path(relative)); }
};

TEST_F(WorkflowRunTest, ListsTheWorkflowsOfTheServicesFolderOnly)
{
    workflow("Foo", "true\n");
    tree.folder("Services/Bar.WORKFLOW");
    tree.file("Services/Baz.txt");
    tree.file("Services/.Hidden.workflow");
    tree.file("Services/sub/Inner.workflow");
    QStringList names;
    for (const ActionDefinition &action : manager->availableActions()) {
        names << action.displayName;
        EXPECT_EQ(action.sourceType, ActionSourceType::automator);
        EXPECT_EQ(action.id, AutomatorProvider::idPrefix + action.sourceURL->toLocalFile());
    }
    EXPECT_EQ(names, (QStringList{"Bar", "Foo"}));
    EXPECT_TRUE(AutomatorProvider(QFile::encodeName(tree.path("missing"))).availableActions().isEmpty());
}

TEST_F(WorkflowRunTest, SelectedPathsArriveAsArgumentsAndInputLines)
{
    const QString record = tree.path("record");
    workflow("Record", "for a in \"$@\"; do echo \"arg:$a\"; done > '" + record.toUtf8() + "'\ncat >> '" +
                           record.toUtf8() + "'\necho done\n",
             true);
    const QStringList paths{tree.file("a b.txt"), tree.file("-n"), tree.folder("dir")};
    const ActionRunResult result = run("Record", {{QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1]),
                                                   QUrl::fromLocalFile(paths[2])},
                                                  url("")});
    EXPECT_EQ(result.terminationStatus, 0);
    EXPECT_EQ(result.standardOutput, "done\n");
    EXPECT_LE(result.startedAt, result.finishedAt);
    EXPECT_EQ(tree.read("record"), ("arg:" + paths.join("\narg:") + "\n" + paths.join("\n") + "\n").toUtf8());
}

TEST_F(WorkflowRunTest, NothingSelectedHandsOverTheFolder)
{
    workflow("Echo", "echo \"$#:$1\"; cat\n");
    const ActionRunResult result = run("Echo", {{}, url("")});
    EXPECT_EQ(result.terminationStatus, 0);
    EXPECT_EQ(result.standardOutput, "1:" + tree.root() + "\n" + tree.root() + "\n");
}

TEST_F(WorkflowRunTest, APathWithALineFeedIsRefusedBeforeAnythingStarts)
{
    workflow("Touch", "touch '" + tree.path("ran").toUtf8() + "'\n");
    const QString odd = tree.file("two\nlines");
    const ActionRunResult result = run("Touch", {{url("x"), QUrl::fromLocalFile(odd)}, url("")});
    EXPECT_EQ(result.terminationStatus, -1);
    EXPECT_TRUE(result.standardOutput.isEmpty());
    EXPECT_TRUE(result.standardError.contains("two"));
    EXPECT_FALSE(tree.exists("ran"));
}

TEST_F(WorkflowRunTest, OutputThatIsNotUtf8ReadsAsEmptyWithTheRealStatus)
{
    workflow("Bytes", "printf 'ok\\377\\376'; printf 'fine' >&2; exit 3\n");
    const ActionRunResult result = run("Bytes", {{}, url("")});
    EXPECT_EQ(result.terminationStatus, 3);
    EXPECT_TRUE(result.standardOutput.isEmpty());
    EXPECT_EQ(result.standardError, "fine");
}

TEST_F(WorkflowRunTest, MegabytesOnBothStreamsAreReadAndCut)
{
    // Interleaved, so a reader of one stream only would leave the tool blocked on the other.
    workflow("Flood", "i=0\nwhile [ $i -lt 20 ]; do head -c 65536 /dev/zero | tr '\\0' o; head -c 65536 /dev/zero | tr "
                      "'\\0' e >&2; i=$((i+1)); done\n");
    const ActionRunResult result = run("Flood", {{}, url("")});
    EXPECT_EQ(result.terminationStatus, 0);
    const QString mark = L10n::text("extensionAction.outputCut");
    EXPECT_EQ(result.standardOutput, QString(CLIAutomatorWorkflowExecutor::streamLimit, 'o') + "\n" + mark);
    EXPECT_EQ(result.standardError, QString(CLIAutomatorWorkflowExecutor::streamLimit, 'e') + "\n" + mark);
}

TEST_F(WorkflowRunTest, AToolThatClosesItsInputEarlyStillReports)
{
    workflow("Deaf", "exec 0<&-\necho listened-not\nexit 4\n");
    ActionExecutionContext context{{}, url("")};
    // Far more input than a pipe holds.
    for (int i = 0; i < 4000; ++i)
        context.selectedURLs << url(QStringLiteral("a-rather-long-name-for-a-file-that-is-not-there-%1").arg(i));
    const ActionRunResult result = run("Deaf", context);
    EXPECT_EQ(result.terminationStatus, 4);
    EXPECT_EQ(result.standardOutput, "listened-not\n");
}

TEST_F(WorkflowRunTest, AWorkflowThatCannotStartFails)
{
    tree.file("Services/Plain.workflow", "not a program");
    const ActionRunResult result = run("Plain", {{}, url("")});
    EXPECT_EQ(result.terminationStatus, -1);
    EXPECT_FALSE(result.standardError.isEmpty());
}

TEST_F(WorkflowRunTest, CutStreamsLoseOnlyTheirIncompleteLastCharacter)
{
    const QByteArray accented = QString("aé").toUtf8(); // 'a', then two bytes
    EXPECT_EQ(CLIAutomatorWorkflowExecutor::streamText(accented.left(2), true),
              "a\n" + L10n::text("extensionAction.outputCut"));
    EXPECT_EQ(CLIAutomatorWorkflowExecutor::streamText(accented, false), "aé");
    EXPECT_TRUE(CLIAutomatorWorkflowExecutor::streamText(accented.left(2), false).isEmpty());
}

TEST_F(WorkflowRunTest, QuittingStopsAHungWorkflowAndWhatItStartedAndDropsItsResult)
{
    const QString pidFile = tree.path("child.pid");
    // Ignores SIGTERM (so only the later SIGKILL ends it) and leaves a child in its group.
    workflow("Hang", "trap '' TERM\nsleep 300 &\necho $! > '" + pidFile.toUtf8() + "'\nwhile :; do sleep 1; done\n");
    const std::optional<ActionDefinition> action =
        manager->action(AutomatorProvider::idPrefix + tree.path("Services/Hang.workflow"));
    ASSERT_TRUE(action);
    bool delivered = false;
    manager->run(*action, {{}, url("")}, [&](const ActionRunResult &) { delivered = true; });
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(pidFile).size() > 0; }));
    const pid_t child = pid_t(tree.read("child.pid").trimmed().toInt());
    ASSERT_GT(child, 0);

    manager->terminateRunningActions(200);
    drainEvents();
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(waitUntil([&] { return ::kill(child, 0) != 0; }, 5000)) << "the workflow's child lives on";
}

} // namespace
