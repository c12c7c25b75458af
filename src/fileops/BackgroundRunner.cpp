#include "fileops/BackgroundRunner.h"

#include "platform/MainQueue.h"

#include <QThreadPool>

namespace {

class PoolRunner final : public BackgroundRunner
{
public:
    void run(std::function<void()> work, std::function<void()> done) override
    {
        QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done)]() mutable {
            work();
            MainQueue::async(nullptr, std::move(done));
        });
    }
};

} // namespace

BackgroundRunner &BackgroundRunner::pool()
{
    static PoolRunner runner;
    return runner;
}
