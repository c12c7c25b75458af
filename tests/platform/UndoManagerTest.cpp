#include "platform/UndoManager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A value that can be set, with undo and redo of every change, the way callers use the manager.
struct Counter : QObject
{
    UndoManager &undo;
    int value = 0;
    explicit Counter(UndoManager &manager) : undo(manager) {}
    void set(int newValue, const QString &name)
    {
        const int old = value;
        value = newValue;
        undo.registerUndo(this, [this, old, name] { set(old, name); });
        undo.setActionName(name);
    }
};

TEST(UndoManagerTest, UndoRegistrationsBecomeRedoAndBack)
{
    UndoManager manager;
    Counter counter(manager);
    EXPECT_FALSE(manager.canUndo());
    counter.set(1, QStringLiteral("one"));
    counter.set(2, QStringLiteral("two"));
    EXPECT_EQ(manager.undoActionName(), "two");

    manager.undo();
    EXPECT_EQ(counter.value, 1);
    EXPECT_TRUE(manager.canRedo());
    EXPECT_EQ(manager.redoActionName(), "two");
    EXPECT_EQ(manager.undoActionName(), "one");

    manager.redo();
    EXPECT_EQ(counter.value, 2);
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.undoActionName(), "two");

    // Undo, redo, undo again: the redo's own registration keeps the redo list intact.
    manager.undo();
    manager.undo();
    EXPECT_EQ(counter.value, 0);
    manager.redo();
    EXPECT_EQ(counter.value, 1);
    EXPECT_TRUE(manager.canRedo());

    // Any other registration clears what could be redone.
    counter.set(7, QStringLiteral("seven"));
    EXPECT_FALSE(manager.canRedo());
}

TEST(UndoManagerTest, KeepsOnlyTheNewestLevels)
{
    UndoManager manager;
    manager.setLevelsOfUndo(20);
    Counter counter(manager);
    for (int i = 1; i <= 25; ++i)
        counter.set(i, QString::number(i));
    int steps = 0;
    while (manager.canUndo()) {
        manager.undo();
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(counter.value, 5);
    steps = 0;
    while (manager.canRedo()) {
        manager.redo();
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(counter.value, 25);
}

TEST(UndoManagerTest, AGroupIsUndoneAsOneStepInReverseOrder)
{
    UndoManager manager;
    QStringList ran;
    QObject target;
    manager.beginUndoGrouping();
    manager.registerUndo(&target, [&] { ran << QStringLiteral("first"); });
    manager.beginUndoGrouping(); // nested groups join the outer one
    manager.registerUndo(&target, [&] { ran << QStringLiteral("second"); });
    manager.endUndoGrouping();
    manager.setActionName(QStringLiteral("both"));
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoActionName(), "both");
    manager.undo();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo()) << "the actions registered nothing, so there is nothing to redo";
}

TEST(UndoManagerTest, ActionsOfADeadTargetAreSkippedAndChangesAreSignalled)
{
    UndoManager manager;
    QSignalSpy spy(&manager, &UndoManager::changed);
    bool ran = false;
    {
        QObject target;
        manager.registerUndo(&target, [&] { ran = true; });
    }
    EXPECT_GE(spy.count(), 1);
    manager.undo();
    EXPECT_FALSE(ran);
    QObject target;
    manager.registerUndo(&target, [] {});
    manager.removeAllActions(&target);
    EXPECT_FALSE(manager.canUndo());
}

TEST(UndoManagerTest, AWithdrawnRegistrationLeavesTheRestOfItsList)
{
    UndoManager manager;
    QObject target;
    int ran = 0;
    // Registered while undoing, withdrawn after the undo returned (its work found nothing).
    UndoManager::ActionId pending = 0;
    manager.registerUndo(&target, [&] { pending = manager.registerUndo(&target, [&] { ++ran; }); });
    manager.undo();
    ASSERT_TRUE(manager.canRedo());
    manager.withdraw(pending);
    EXPECT_FALSE(manager.canRedo());

    // In a group, only the withdrawn action goes; a withdrawal of one that ran changes nothing.
    manager.beginUndoGrouping();
    manager.registerUndo(&target, [&] { ++ran; });
    const UndoManager::ActionId second = manager.registerUndo(&target, [&] { ran += 10; });
    manager.endUndoGrouping();
    const UndoManager::ActionId third = manager.registerUndo(&target, [&] { ran += 100; });
    manager.withdraw(second);
    manager.undo();
    EXPECT_EQ(ran, 100);
    manager.withdraw(third);
    manager.undo();
    EXPECT_EQ(ran, 101);
    EXPECT_FALSE(manager.canUndo());
}

} // namespace
