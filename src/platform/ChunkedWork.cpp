#include "platform/ChunkedWork.h"

#include <QSemaphore>
#include <QThreadPool>
#include <atomic>

std::vector<std::pair<qsizetype, qsizetype>> ChunkedWork::partsOf(qsizetype count, qsizetype minimumPart)
{
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    if (count <= 0)
        return parts;
    const qsizetype threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const qsizetype partCount = std::clamp(count / std::max<qsizetype>(1, minimumPart), qsizetype(1), threads);
    const qsizetype base = count / partCount;
    const qsizetype longer = count % partCount; // the first parts take one more each
    qsizetype begin = 0;
    for (qsizetype part = 0; part < partCount; ++part) {
        const qsizetype end = begin + base + (part < longer ? 1 : 0);
        parts.emplace_back(begin, end);
        begin = end;
    }
    return parts;
}

void ChunkedWork::runParts(qsizetype count, const std::function<void(qsizetype part)> &work)
{
    if (count <= 0)
        return;
    if (count == 1) {
        work(0);
        return;
    }
    // Helpers start only on threads free now (never queued behind busy ones) and take parts
    // until none is left, as this thread does; it then waits for the helpers that started.
    struct Shared
    {
        std::atomic<qsizetype> next = 0;
        QSemaphore finished;
    };
    Shared shared;
    const auto takeParts = [&shared, &work, count] {
        for (qsizetype part = shared.next++; part < count; part = shared.next++)
            work(part);
    };
    int helpers = 0;
    for (qsizetype i = 1; i < count; ++i) {
        if (!QThreadPool::globalInstance()->tryStart([&shared, &takeParts] {
                takeParts();
                shared.finished.release();
            }))
            break;
        ++helpers;
    }
    takeParts();
    shared.finished.acquire(helpers);
}

void ChunkedWork::run(qsizetype count, qsizetype minimumPart,
                      const std::function<void(qsizetype begin, qsizetype end)> &work)
{
    const std::vector<std::pair<qsizetype, qsizetype>> parts = partsOf(count, minimumPart);
    runParts(qsizetype(parts.size()), [&](qsizetype part) { work(parts[size_t(part)].first, parts[size_t(part)].second); });
}
