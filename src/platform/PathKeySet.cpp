#include "platform/PathKeySet.h"

#include <algorithm>
#include <string_view>

namespace {

std::string_view viewOf(QByteArrayView bytes)
{
    return {bytes.data(), std::size_t(bytes.size())};
}

} // namespace

PathKeySet::PathKeySet(QList<QByteArray> keys) : m_keys(std::move(keys))
{
    const auto less = [](const QByteArray &a, const QByteArray &b) { return viewOf(a) < viewOf(b); };
    if (!std::is_sorted(m_keys.cbegin(), m_keys.cend(), less))
        std::sort(m_keys.begin(), m_keys.end(), less);
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
}

bool PathKeySet::contains(QByteArrayView key) const
{
    const std::string_view wanted = viewOf(key);
    const auto found = std::lower_bound(m_keys.cbegin(), m_keys.cend(), wanted,
                                        [](const QByteArray &a, std::string_view b) { return viewOf(a) < b; });
    return found != m_keys.cend() && viewOf(*found) == wanted;
}

PathKeySet PathKeySet::without(const PathKeySet &other) const
{
    if (other.isEmpty())
        return *this;
    QList<QByteArray> kept;
    kept.reserve(m_keys.size());
    for (const QByteArray &key : m_keys)
        if (!other.contains(key))
            kept.append(key);
    PathKeySet result;
    result.m_keys = std::move(kept);
    return result;
}
