#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <optional>

// What implements an extension action; the manager picks the runner by it. Stored and encoded
// as its raw text.
enum class ActionSourceType { automator, shortcuts, script, builtin };

class ActionSourceTypes
{
public:
    // Every case, in declaration order.
    static const std::array<ActionSourceType, 4> &all();
    static QString rawValue(ActionSourceType type);
    // Exactly one of the four raw texts (case and blanks count); nothing for any other text.
    static std::optional<ActionSourceType> fromRawValue(const QString &raw);
};

// The hash of a source type is the hash of its raw text.
size_t qHash(ActionSourceType type, size_t seed = 0) noexcept;
