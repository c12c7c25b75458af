#pragma once

#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The items an undo or redo step works on. The first step of a chain knows them when it is
// registered; every later one is registered before the run that registers it has moved
// anything, and learns them when that run has finished on the operation queue.
//
// Main thread only. Only the one step that holds it waits on it, and a step runs at most once.
template <typename Item>
class PendingItems
{
public:
    static std::shared_ptr<PendingItems> known(QList<Item> items)
    {
        auto pending = std::make_shared<PendingItems>();
        pending->set(std::move(items));
        return pending;
    }

    // The run has finished: these are the items it handed on (in its order).
    void set(QList<Item> items)
    {
        m_items = std::move(items);
        if (m_waiting)
            std::exchange(m_waiting, {})(*m_items);
    }

    // Runs fn with the items at once when they are known, else as soon as set() is called.
    void whenKnown(std::function<void(const QList<Item> &)> fn)
    {
        if (m_items)
            fn(*m_items);
        else
            m_waiting = std::move(fn);
    }

private:
    std::optional<QList<Item>> m_items;
    std::function<void(const QList<Item> &)> m_waiting;
};
