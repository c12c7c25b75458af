#pragma once

#include "fileops/TrashedItemList.h"
#include "platform/MainQueue.h"

#include <QList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

// How a step keeps its items until it runs: as they are, or in a compact form where a step of
// thousands would hold a large list for as long as the undo history keeps it.
template <typename Item>
struct PendingItemsStorage
{
    static constexpr bool isCompact = false;
    using Stored = QList<Item>;
    static Stored store(const QList<Item> &items) { return items; }
    static QList<Item> take(const Stored &stored) { return stored; }
};

template <>
struct PendingItemsStorage<TrashedItem>
{
    static constexpr bool isCompact = true;
    using Stored = TrashedItemList;
    static Stored store(const QList<TrashedItem> &items) { return TrashedItemList(items); }
    static QList<TrashedItem> take(const Stored &stored) { return stored.items(); }
};

// The items an undo or redo step works on. The first step of a chain knows them when it is
// registered; every later one is registered before the run that registers it has moved
// anything, and learns them when that run has finished on the operation queue. Items kept in a
// compact form are made compact on a worker once they are known; a step that runs before that
// takes them as they came.
//
// Main thread only (known may be called on a worker that then hands the step over). Only the
// one step that holds it waits on it, and a step runs at most once.
template <typename Item>
class PendingItems : public std::enable_shared_from_this<PendingItems<Item>>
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
            std::exchange(m_waiting, {})(Held{typename Held::Items(std::in_place_index<0>, *m_items)});
        if constexpr (Storage::isCompact)
            makeCompact();
    }

    // The items as the step holds them: as they came, or in the compact form. Any thread; copies
    // share their data.
    struct Held
    {
        using Items = std::variant<QList<Item>, typename PendingItemsStorage<Item>::Stored>;
        Items items;

        // Made from the compact form where the step holds that: for a worker, where a step of
        // thousands would keep the main thread waiting.
        QList<Item> list() const
        {
            if (items.index() == 0)
                return std::get<0>(items);
            return PendingItemsStorage<Item>::take(std::get<1>(items));
        }
    };

    // Runs fn with the items at once when they are known, else as soon as set() is called.
    void whenKnown(std::function<void(const QList<Item> &)> fn)
    {
        whenHeld([fn = std::move(fn)](const Held &held) { fn(held.list()); });
    }

    // As whenKnown, with the items as the step holds them.
    void whenHeld(std::function<void(const Held &)> fn)
    {
        if (m_items)
            fn(Held{typename Held::Items(std::in_place_index<0>, *m_items)});
        else if (m_stored)
            fn(Held{typename Held::Items(std::in_place_index<1>, *m_stored)});
        else
            m_waiting = std::move(fn);
    }

private:
    using Storage = PendingItemsStorage<Item>;

    void makeCompact()
    {
        const std::weak_ptr<PendingItems> self = this->weak_from_this();
        if (self.expired())
            return;
        QThreadPool::globalInstance()->start([self, items = *m_items] {
            auto stored = std::make_shared<const typename Storage::Stored>(Storage::store(items));
            MainQueue::async(nullptr, [self, stored] {
                if (const std::shared_ptr<PendingItems> pending = self.lock(); pending && pending->m_items) {
                    pending->m_stored = *stored;
                    pending->m_items.reset();
                }
            });
        });
    }

    std::optional<QList<Item>> m_items;
    std::optional<typename Storage::Stored> m_stored;
    std::function<void(const Held &)> m_waiting;
};
