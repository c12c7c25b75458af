#include "platform/NotificationCenter.h"

NotificationCenter &NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    post(name, object ? QVariant::fromValue(object) : QVariant(), userInfo);
}

void NotificationCenter::post(const QString &name, const QVariant &object,
                              const QVariantMap &userInfo)
{
    std::vector<Observer> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const Observer &observer : m_observers) {
            if (observer.name != name)
                continue;
            if (observer.hasContext && !observer.context)
                continue;
            if (observer.filter.isValid() && observer.filter != object)
                continue;
            matching.push_back(observer);
        }
    }
    const Notification notification{name, object, userInfo};
    for (const Observer &observer : matching) {
        // An earlier handler may have removed this observer.
        if (!isRegistered(observer.token))
            continue;
        if (observer.hasContext && !observer.context)
            continue;
        observer.handler(notification);
    }
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name,
                                                          const QVariant &objectFilter,
                                                          const QObject *context, Handler handler)
{
    std::lock_guard lock(m_mutex);
    const Token token = m_nextToken++;
    m_observers.push_back({token, name, objectFilter, context, context != nullptr,
                           std::move(handler)});
    if (context) {
        QObject::connect(context, &QObject::destroyed, context,
                         [this, token] { removeObserver(token); }, Qt::DirectConnection);
    }
    return token;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name,
                                                          const QObject *context, Handler handler)
{
    return addObserver(name, QVariant(), context, std::move(handler));
}

void NotificationCenter::removeObserver(Token token)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [token](const Observer &o) { return o.token == token; });
}

bool NotificationCenter::isRegistered(Token token) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [token](const Observer &o) { return o.token == token; });
}
