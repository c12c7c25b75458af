#include "platform/ChunkedWork.h"

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

TEST(ChunkedWorkTest, EveryIndexIsWorkedOnOnceInPartsThatCoverTheRange)
{
    struct Case
    {
        qsizetype count;
        qsizetype minimumPart;
    };
    for (const Case c : {Case{0, 10}, Case{1, 10}, Case{9, 10}, Case{25, 10}, Case{100003, 1000}}) {
        std::vector<int> visits(size_t(c.count), 0);
        std::mutex lock;
        std::vector<std::pair<qsizetype, qsizetype>> seen;
        ChunkedWork::run(c.count, c.minimumPart, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                ++visits[size_t(i)];
            std::lock_guard<std::mutex> guard(lock);
            seen.emplace_back(begin, end);
        });
        EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), c.count) << c.count;
        EXPECT_EQ(seen.size(), ChunkedWork::partsOf(c.count, c.minimumPart).size()) << c.count;
        EXPECT_LE(qsizetype(seen.size()), std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
        for (const auto &[begin, end] : seen) {
            if (seen.size() > 1) {
                EXPECT_GE(end - begin, c.minimumPart) << c.count;
            }
        }
    }
}

TEST(ChunkedWorkTest, TheSortIsStableAcrossItsParts)
{
    // Few distinct keys, so most elements tie with elements of other parts: the merged result must
    // keep every tie in its first order, exactly as one stable sort on one thread does.
    for (const qsizetype count : {qsizetype(0), qsizetype(7), qsizetype(50001)}) {
        QList<std::pair<int, qsizetype>> list; // key, original position
        for (qsizetype i = 0; i < count; ++i)
            list.append({int((i * 7919) % 13), i});
        QList<std::pair<int, qsizetype>> expected = list;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        // Keys of one and two bytes: each must still be read whole from its part's buffer.
        ChunkedWork::stableSortByKey(
            list, 1000,
            [](const std::pair<int, qsizetype> &element, QByteArray &keys) { keys.append(QByteArray::number(element.first)); },
            [](QByteArrayView a, QByteArrayView b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(list, expected) << count;
    }
}

TEST(ChunkedWorkTest, CallersOnEveryThreadOfTheBusyPoolAllFinish)
{
    // Every pool thread lists at once (panes and outline folders do): none may wait for a helper
    // that can never start, whatever the range.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int callers = std::max(2, pool->maxThreadCount());
    std::atomic<int> arrived = 0;
    std::atomic<int> finished = 0;
    for (int i = 0; i < callers; ++i) {
        pool->start([&, i] {
            ++arrived;
            for (int spin = 0; arrived < callers && spin < 2000; ++spin)
                QThread::msleep(1);
            std::atomic<qsizetype> worked = 0;
            ChunkedWork::run(i % 2 ? 0 : 50000, 100, [&worked](qsizetype begin, qsizetype end) { worked += end - begin; });
            if (worked == (i % 2 ? 0 : 50000))
                ++finished;
        });
    }
    EXPECT_TRUE(pool->waitForDone(60000));
    EXPECT_EQ(finished, callers);
}

} // namespace
