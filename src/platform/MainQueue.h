#pragma once

#include <QObject>
#include <functional>

// The main queue: work handed to the main (GUI) thread in FIFO order.
// Every call names a context object; when the context is destroyed before the work runs, the
// work is dropped. This is how workers report back without touching models themselves.
class MainQueue
{
public:
    // Runs fn on the main thread after the calls queued before it. Safe from any thread.
    // A null context means the application object.
    static void async(const QObject *context, std::function<void()> fn);

    // Runs fn on the main thread after ms milliseconds, unless context died meanwhile.
    static void after(int ms, const QObject *context, std::function<void()> fn);

    // True on the main thread.
    static bool isMainThread();
};
