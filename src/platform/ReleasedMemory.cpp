#include "platform/ReleasedMemory.h"

#include <QThreadPool>
#include <atomic>
#include <malloc.h>

void ReleasedMemory::returnToSystem()
{
    static std::atomic<bool> running = false;
    if (running.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] {
        ::malloc_trim(0);
        running = false;
    });
}
