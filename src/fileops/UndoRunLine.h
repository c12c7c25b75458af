#pragma once

#include <deque>
#include <functional>
#include <memory>

// Undo and redo runs take their turns one after another, in the order they were chosen: the
// run of a step starts only once the run of every step chosen before it has ended. A redo of a
// copy and the redo of the move that followed it, chosen a moment apart, must not move files at
// the same time, and a step whose items are still being handed on by an earlier run holds its
// place meanwhile. Other operations do not wait here.
//
// Main thread only.
class UndoRunLine
{
public:
    // Starts the run; it calls ended, on the main thread, exactly once when it is over.
    using Work = std::function<void(std::function<void()> ended)>;
    class Turn;
    using TurnPtr = std::shared_ptr<Turn>;

    UndoRunLine();
    ~UndoRunLine();
    UndoRunLine(const UndoRunLine &) = delete;
    UndoRunLine &operator=(const UndoRunLine &) = delete;

    // A place at the end of the line, taken when the step is chosen.
    TurnPtr take();
    // Gives the turn its work, which starts as soon as every turn before it has ended (at once
    // when none is left).
    void run(const TurnPtr &turn, Work work);
    // Takes a turn whose work has not started out of the line, dropping its work; the turns
    // behind it keep their order. False when it has started or is no longer in the line.
    bool withdraw(const TurnPtr &turn);

private:
    void startFront();

    std::deque<TurnPtr> m_turns;
    // Tells an ended callback whether the line still exists.
    std::shared_ptr<UndoRunLine *> m_self;
};
