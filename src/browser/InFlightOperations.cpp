#include "browser/InFlightOperations.h"

#include <atomic>

namespace {

// Before the progress tracker exists no operation can be running.
class NothingInFlight final : public InFlightOperations
{
public:
    std::shared_ptr<const DestinationSnapshot> activeDestinations() const override { return m_empty; }
    QSet<QByteArray> presentationDestinationPaths() const override { return {}; }
    QList<FileItemPtr> mergeInFlightItems(const QUrl &) const override { return {}; }
    void recordFailedStep(const QUrl &, const QString &, const QString &, const QString &,
                          const std::optional<QUuid> &) override
    {
    }

private:
    const std::shared_ptr<const DestinationSnapshot> m_empty = std::make_shared<const DestinationSnapshot>();
};

std::atomic<InFlightOperations *> sharedOperations{nullptr};

} // namespace

InFlightOperations &InFlightOperations::shared()
{
    if (InFlightOperations *operations = sharedOperations.load(std::memory_order_acquire))
        return *operations;
    static NothingInFlight nothing;
    return nothing;
}

void InFlightOperations::setShared(InFlightOperations *operations)
{
    sharedOperations.store(operations, std::memory_order_release);
}
