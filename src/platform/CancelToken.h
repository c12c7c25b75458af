#pragma once

#include <atomic>
#include <memory>

// A cancel flag shared between the thread that asks for work and the worker that does it.
// Copies share one flag; a new token is a new flag, so cancelling an old request never touches
// a newer one, and nothing ever clears a flag once it is set.
class CancelToken
{
public:
    CancelToken() : m_flag(std::make_shared<std::atomic_bool>(false)) {}

    void cancel() const { m_flag->store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_flag->load(std::memory_order_relaxed); }

    bool operator==(const CancelToken &other) const { return m_flag == other.m_flag; }

private:
    std::shared_ptr<std::atomic_bool> m_flag;
};
