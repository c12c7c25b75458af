#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

// Work over a large range split into contiguous parts that run on the shared thread pool's free
// threads and on the calling thread, which takes parts too: helpers start only on threads that
// are free at once, so a caller that is itself a pool thread never waits on a busy pool (with no
// thread free it does every part itself). Meant for workers (listings of
// 100,000 entries); small ranges run on the caller alone.
class ChunkedWork
{
public:
    // Calls work(begin, end) for parts covering [0, count) in order of their begin, each at least
    // minimumPart long (but the last), and returns when every part is done. Parts run at once on
    // different threads: work writes only to what its part owns.
    static void run(qsizetype count, qsizetype minimumPart,
                    const std::function<void(qsizetype begin, qsizetype end)> &work);
    // The parts run() makes of [0, count): as many as the pool has threads, none shorter than
    // minimumPart (one part for a short range, none for an empty one).
    static std::vector<std::pair<qsizetype, qsizetype>> partsOf(qsizetype count, qsizetype minimumPart);

    // A stable sort of list by a key made once per element, as bytes: appendKey(element, keys)
    // appends the element's key to keys, and less(a, b) orders two keys (QByteArrayView). The
    // keys are made and the parts sorted on several threads, then the sorted parts are merged
    // neighbour with neighbour, the earlier part winning ties, so elements with equal keys keep
    // their order. Each part builds its keys into one buffer: a key per element allocated on a
    // helper thread would leave 100,000 small blocks behind in that thread's allocator arena,
    // memory the process keeps after the sort.
    template <typename T, typename AppendKey, typename Less>
    static void stableSortByKey(QList<T> &list, qsizetype minimumPart, AppendKey appendKey, Less less)
    {
        struct Entry
        {
            T value;
            const char *key;
            qsizetype length;
        };
        const auto entryLess = [&less](const Entry &a, const Entry &b) {
            return less(QByteArrayView(a.key, a.length), QByteArrayView(b.key, b.length));
        };
        const std::vector<std::pair<qsizetype, qsizetype>> bounds = partsOf(list.size(), minimumPart);
        std::vector<std::vector<Entry>> parts(bounds.size());
        std::vector<QByteArray> keyBuffers(bounds.size()); // live until the elements are back
        T *const elements = list.data(); // each part moves its own elements out
        runParts(qsizetype(bounds.size()), [&](qsizetype part) {
            const auto [begin, end] = bounds[size_t(part)];
            std::vector<Entry> &entries = parts[size_t(part)];
            QByteArray &keys = keyBuffers[size_t(part)];
            entries.reserve(size_t(end - begin));
            keys.reserve((end - begin) * kKeyBytesGuess);
            for (qsizetype i = begin; i < end; ++i) {
                appendKey(std::as_const(elements[i]), keys);
                // The buffer may still move: the key's end is kept for now.
                entries.push_back(Entry{std::move(elements[i]), nullptr, keys.size()});
            }
            qsizetype keyStart = 0;
            for (Entry &entry : entries) {
                const qsizetype keyEnd = entry.length;
                entry.key = keys.constData() + keyStart;
                entry.length = keyEnd - keyStart;
                keyStart = keyEnd;
            }
            std::stable_sort(entries.begin(), entries.end(), entryLess);
        });
        while (parts.size() > 1) {
            std::vector<std::vector<Entry>> merged((parts.size() + 1) / 2);
            runParts(qsizetype(merged.size()), [&](qsizetype pair) {
                std::vector<Entry> &left = parts[size_t(2 * pair)];
                if (size_t(2 * pair + 1) == parts.size()) {
                    merged[size_t(pair)] = std::move(left);
                    return;
                }
                std::vector<Entry> &right = parts[size_t(2 * pair + 1)];
                std::vector<Entry> &out = merged[size_t(pair)];
                out.reserve(left.size() + right.size());
                std::merge(std::make_move_iterator(left.begin()), std::make_move_iterator(left.end()),
                           std::make_move_iterator(right.begin()), std::make_move_iterator(right.end()),
                           std::back_inserter(out), entryLess);
                left = {};
                right = {};
            });
            parts = std::move(merged);
        }
        if (parts.empty())
            return;
        std::vector<Entry> &sorted = parts.front();
        for (qsizetype i = 0; i < list.size(); ++i)
            elements[i] = std::move(sorted[size_t(i)].value);
    }

private:
    // The room a part reserves per key at first (a name's key is about one byte per letter).
    static constexpr qsizetype kKeyBytesGuess = 24;

    // Calls work(i) for each i in [0, count), on several threads at once.
    static void runParts(qsizetype count, const std::function<void(qsizetype part)> &work);
};
