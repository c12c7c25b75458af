#include "commands/ExtensionActionManager.h"

#include "support/EventLoop.h"

#include <gtest/gtest.h>

namespace {

class ListProvider : public ActionProvider
{
public:
    explicit ListProvider(QList<ActionDefinition> actions, int *asked = nullptr) : m_actions(std::move(actions)), m_asked(asked) {}
    QList<ActionDefinition> availableActions() const override
    {
        if (m_asked)
            ++*m_asked;
        return m_actions;
    }

private:
    QList<ActionDefinition> m_actions;
    int *m_asked;
};

// Answers every run at once, on the calling thread, with a status of its own.
class ImmediateRunner : public ActionRunner
{
public:
    explicit ImmediateRunner(qint32 status) : m_status(status) {}
    ActionSourceType supportedSourceType() const override { return ActionSourceType::automator; }
    void run(const ActionDefinition &action, const ActionExecutionContext &, Completion completion) override
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        completion({action.id, now, now, m_status, QString::number(++m_runs), QString()});
    }

private:
    qint32 m_status;
    int m_runs = 0;
};

ActionDefinition action(const QString &name, ActionSourceType type = ActionSourceType::automator)
{
    return {QStringLiteral("test:") + name, name, type, QUrl::fromLocalFile(QStringLiteral("/w/") + name)};
}

std::unique_ptr<ExtensionActionManager> manager(QList<QList<ActionDefinition>> lists,
                                                std::vector<std::unique_ptr<ActionRunner>> runners = {},
                                                int *asked = nullptr)
{
    std::vector<std::unique_ptr<ActionProvider>> providers;
    for (const QList<ActionDefinition> &list : lists)
        providers.push_back(std::make_unique<ListProvider>(list, asked));
    return std::make_unique<ExtensionActionManager>(std::move(providers), std::move(runners));
}

QStringList ids(const QList<ActionDefinition> &actions)
{
    QStringList result;
    for (const ActionDefinition &each : actions)
        result << each.id;
    return result;
}

TEST(ExtensionActionManagerTest, ListsInNaturalNameOrderKeepingEqualNamesInProviderOrder)
{
    ActionDefinition firstTwin = action("Twin");
    firstTwin.id = "first";
    ActionDefinition secondTwin = action("Twin");
    secondTwin.id = "second";
    int asked = 0;
    auto registry = manager({{action("Item 10"), firstTwin, action("beta")}, {action("Item 9"), secondTwin, action("Alpha")}},
                            {}, &asked);
    EXPECT_EQ(ids(registry->availableActions()),
              (QStringList{"test:Alpha", "test:beta", "test:Item 9", "test:Item 10", "first", "second"}));
    EXPECT_EQ(asked, 2);
    // Lookup lists afresh.
    EXPECT_EQ(registry->action("second")->id, "second");
    EXPECT_FALSE(registry->action("gone"));
    EXPECT_EQ(asked, 6);
    EXPECT_TRUE(manager({})->availableActions().isEmpty());
}

TEST(ExtensionActionManagerTest, AnActionWithoutRunnerFailsOnTheMainQueue)
{
    auto registry = manager({});
    std::optional<ActionRunResult> received;
    const ActionDefinition script = action("Script", ActionSourceType::script);
    registry->run(script, {}, [&](const ActionRunResult &result) { received = result; });
    EXPECT_FALSE(received) << "never inside run()";
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));
    EXPECT_EQ(received->actionID, script.id);
    EXPECT_EQ(received->terminationStatus, -1);
    EXPECT_TRUE(received->standardOutput.isEmpty());
    EXPECT_EQ(received->standardError, "No runner registered for script.");
    EXPECT_EQ(received->startedAt, received->finishedAt);
    EXPECT_EQ(registry->lastResult(script.id), received);
}

TEST(ExtensionActionManagerTest, ALaterRunnerReplacesAnEarlierOneAndTheLastResultIsKept)
{
    std::vector<std::unique_ptr<ActionRunner>> runners;
    runners.push_back(std::make_unique<ImmediateRunner>(1));
    runners.push_back(std::make_unique<ImmediateRunner>(0));
    auto registry = manager({}, std::move(runners));
    QList<ActionRunResult> received;
    const ActionDefinition workflow = action("Work");
    registry->run(workflow, {}, [&](const ActionRunResult &result) { received << result; });
    registry->run(workflow, {}, [&](const ActionRunResult &result) { received << result; });
    EXPECT_TRUE(received.isEmpty()) << "delivered on the main queue even when the runner answers at once";
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received.at(0).terminationStatus, 0);
    EXPECT_EQ(registry->lastResult(workflow.id)->standardOutput, "2");
}

TEST(ExtensionActionManagerTest, ResultsAfterQuittingAreDropped)
{
    std::vector<std::unique_ptr<ActionRunner>> runners;
    runners.push_back(std::make_unique<ImmediateRunner>(0));
    auto registry = manager({}, std::move(runners));
    registry->terminateRunningActions(0);
    bool delivered = false;
    registry->run(action("Late"), {}, [&](const ActionRunResult &) { delivered = true; });
    drainEvents();
    EXPECT_FALSE(delivered);
}

} // namespace
