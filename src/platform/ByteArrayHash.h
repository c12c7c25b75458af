#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <string_view>
#include <unordered_set>

// Hashes and compares byte strings (paths, names) for the standard unordered containers, looked
// up by a view without copying the bytes out. Sets of tens of thousands of names are made in one
// go here and there: Qt's hash tables grow by rehashing every key they hold, which costs several
// times what the standard ones do for the same names.
struct ByteArrayHash
{
    using is_transparent = void;

    std::size_t operator()(QByteArrayView bytes) const noexcept
    {
        return std::hash<std::string_view>()(std::string_view(bytes.data(), std::size_t(bytes.size())));
    }

    struct Equal
    {
        using is_transparent = void;
        bool operator()(QByteArrayView a, QByteArrayView b) const noexcept { return a == b; }
    };
};

// Byte strings, each once, found by a view of the bytes.
using ByteArraySet = std::unordered_set<QByteArray, ByteArrayHash, ByteArrayHash::Equal>;
