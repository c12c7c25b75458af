#pragma once

#include "platform/Notification.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// Broadcast of named notifications within the process.
// Delivery is synchronous, on the posting thread, in the order observers registered.
// An observer lives until it is removed by its token or its context object is destroyed.
class NotificationCenter
{
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &shared();

    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});
    void post(const QString &name, QObject *object, const QVariantMap &userInfo = {});

    // Observes notifications called name. A valid objectFilter restricts delivery to posts whose
    // object equals it. The context object owns the observation: when it dies, so does the observer.
    Token addObserver(const QString &name, const QVariant &objectFilter, const QObject *context,
                      Handler handler);
    Token addObserver(const QString &name, const QObject *context, Handler handler);

    void removeObserver(Token token);

private:
    struct Observer
    {
        Token token;
        QString name;
        QVariant filter;
        QPointer<const QObject> context;
        bool hasContext;
        Handler handler;
    };

    bool isRegistered(Token token) const;

    mutable std::recursive_mutex m_mutex;
    std::vector<Observer> m_observers;
    Token m_nextToken = 1;
};
