#include "browser/ItemsOnLoan.h"

#include "platform/MainQueue.h"

#include <utility>

ItemsOnLoan::ItemsOnLoan(FileItemList items)
    : m_items(std::move(items))
{
}

ItemsOnLoan::ItemsOnLoan(ItemsOnLoan &&other) noexcept
    : m_items(std::exchange(other.m_items, {}))
{
}

ItemsOnLoan::~ItemsOnLoan()
{
    Q_ASSERT_X(m_items.isEmpty() || MainQueue::isMainThread(), "ItemsOnLoan",
               "a worker kept items it was lent instead of handing them back to the main thread");
}

FileItemList ItemsOnLoan::take()
{
    return std::exchange(m_items, {});
}
