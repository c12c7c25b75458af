#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

const QObject *effectiveContext(const QObject *context)
{
    return context ? context : QCoreApplication::instance();
}

} // namespace

void MainQueue::async(const QObject *context, std::function<void()> fn)
{
    const QObject *target = effectiveContext(context);
    if (!target)
        return;
    // A queued call posts an event to the target's thread; Qt removes pending events of a
    // destroyed object, so work for a dead context is dropped.
    QMetaObject::invokeMethod(const_cast<QObject *>(target), std::move(fn), Qt::QueuedConnection);
}

void MainQueue::after(int ms, const QObject *context, std::function<void()> fn)
{
    const QObject *target = effectiveContext(context);
    if (!target)
        return;
    if (QThread::currentThread() == target->thread()) {
        QTimer::singleShot(ms, target, std::move(fn));
        return;
    }
    // A timer must be started on the thread that owns its context.
    QPointer<const QObject> guard(target);
    async(target, [guard, ms, fn = std::move(fn)]() mutable {
        if (guard)
            QTimer::singleShot(ms, guard.data(), std::move(fn));
    });
}

bool MainQueue::isMainThread()
{
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
