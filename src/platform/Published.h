#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A value with a change publisher: a new subscriber receives the current value at once, then
// every value that is set, at the moment it is set, in subscription order. Every set() is
// announced, also when the value did not change. Main thread only.
//
// A subscription lives until it is cancelled by its token or its context object dies. Only the
// owner sets the value; readers hold a const reference and may still subscribe.
template <typename T>
class Published
{
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const T &)>;

    Published() = default;
    explicit Published(T initial) : m_value(std::move(initial)) {}
    Published(const Published &) = delete;
    Published &operator=(const Published &) = delete;

    const T &value() const { return m_value; }

    void set(T value)
    {
        m_value = std::move(value);
        announce();
    }

    // Changes the value in place and announces it once.
    template <typename Fn>
    void modify(Fn &&change)
    {
        change(m_value);
        announce();
    }

    // context must not be null: the subscription ends when it dies.
    Token subscribe(const QObject *context, Handler handler) const
    {
        const Token token = m_nextToken++;
        m_subscribers.push_back({token, context, std::move(handler)});
        m_subscribers.back().handler(m_value);
        return token;
    }

    void unsubscribe(Token token) const
    {
        std::erase_if(m_subscribers, [token](const Subscriber &s) { return s.token == token; });
    }

private:
    struct Subscriber
    {
        Token token;
        QPointer<const QObject> context;
        Handler handler;
    };

    void announce()
    {
        std::erase_if(m_subscribers, [](const Subscriber &s) { return !s.context; });
        // A handler may subscribe or unsubscribe; work on a copy of the list.
        const std::vector<Subscriber> current = m_subscribers;
        for (const Subscriber &subscriber : current) {
            if (subscriber.context && isSubscribed(subscriber.token))
                subscriber.handler(m_value);
        }
    }

    bool isSubscribed(Token token) const
    {
        for (const Subscriber &s : m_subscribers)
            if (s.token == token)
                return true;
        return false;
    }

    T m_value{};
    mutable std::vector<Subscriber> m_subscribers;
    mutable Token m_nextToken = 1;
};
