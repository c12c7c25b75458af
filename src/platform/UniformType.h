#pragma once

#include <QString>

// Conformance of a MIME type (what file items carry as their type) to the platform's uniform
// type identifiers that the program tests for. Unknown identifiers conform to nothing.
class UniformType
{
public:
    // True when the MIME type is known to the MIME database.
    static bool isKnown(const QString &mimeType);
    // True when the identifier is one the table below knows.
    static bool isKnownIdentifier(const QString &identifier);
    static bool conforms(const QString &mimeType, const QString &identifier);
};
