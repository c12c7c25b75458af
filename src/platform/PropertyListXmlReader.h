#pragma once

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QVariant>
#include <optional>

// Reads an XML property list: a <plist> element holding one value. Numbers, dates and Base64
// are parsed here, independently of the C locale; nesting is bounded by PropertyList::maxDepth
// and the tree is built without recursion.
class PropertyListXmlReader
{
public:
    // The root value; empty when the input is malformed, exceeds a bound, or (strict reading,
    // or at the root) holds an undecodable value.
    static std::optional<QVariant> read(const QByteArray &bytes, PropertyList::Reading &reading);
};
