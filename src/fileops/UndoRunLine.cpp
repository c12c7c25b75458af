#include "fileops/UndoRunLine.h"

#include <algorithm>
#include <utility>

class UndoRunLine::Turn
{
public:
    Work work;
    bool started = false;
};

UndoRunLine::UndoRunLine() : m_self(std::make_shared<UndoRunLine *>(this)) {}

UndoRunLine::~UndoRunLine()
{
    *m_self = nullptr;
}

UndoRunLine::TurnPtr UndoRunLine::take()
{
    m_turns.push_back(std::make_shared<Turn>());
    return m_turns.back();
}

void UndoRunLine::run(const TurnPtr &turn, Work work)
{
    turn->work = std::move(work);
    startFront();
}

bool UndoRunLine::withdraw(const TurnPtr &turn)
{
    const auto found = std::ranges::find(m_turns, turn);
    if (found == m_turns.end() || turn->started)
        return false;
    m_turns.erase(found);
    turn->work = {};
    startFront();
    return true;
}

void UndoRunLine::startFront()
{
    if (m_turns.empty())
        return;
    const TurnPtr front = m_turns.front();
    if (front->started || !front->work)
        return;
    front->started = true;
    std::weak_ptr<UndoRunLine *> line = m_self;
    std::exchange(front->work, {})([line, front] {
        const std::shared_ptr<UndoRunLine *> self = line.lock();
        if (!self || !*self)
            return;
        UndoRunLine &queue = **self;
        if (queue.m_turns.empty() || queue.m_turns.front() != front)
            return; // ended twice: the first call already let the next one go
        queue.m_turns.pop_front();
        queue.startFront();
    });
}
