#pragma once

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QVariant>
#include <optional>

// Reads a binary property list ("bplist00"). Every offset, length and reference is checked
// against the input before it is followed; nesting is bounded by PropertyList::maxDepth and the
// number of values by the reading's budget, so references that point back or repeat cannot
// recurse without end or expand the tree.
class PropertyListBinaryReader
{
public:
    static bool isBinary(const QByteArray &bytes) { return bytes.startsWith("bplist00"); }

    // The root value; empty when the input is malformed, exceeds a bound, or (strict reading,
    // or at the root) holds an undecodable value.
    static std::optional<QVariant> read(const QByteArray &bytes, PropertyList::Reading &reading);
};
