#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <initializer_list>

// A set of paths (standardised path keys) kept as one sorted array and looked up by binary
// search. Views keep thousands selected and match them against their rows at every reload: a
// node set pays the allocator once per path, which other threads at work make slow, while this
// one is made with one allocation, and copies of it share that array.
class PathKeySet
{
public:
    PathKeySet() = default;
    PathKeySet(std::initializer_list<QByteArray> keys) : PathKeySet(QList<QByteArray>(keys)) {}
    // The keys in any order, repeats allowed.
    explicit PathKeySet(QList<QByteArray> keys);

    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool contains(QByteArrayView key) const;
    // The keys of this set that are not in other.
    PathKeySet without(const PathKeySet &other) const;

    bool operator==(const PathKeySet &other) const { return m_keys == other.m_keys; }

private:
    QList<QByteArray> m_keys; // sorted, each once
};
