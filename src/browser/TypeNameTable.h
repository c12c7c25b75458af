#pragma once

#include <QString>

// The MIME type names of file items, each stored once for the whole process: an item keeps a
// small number instead of a string of its own. Numbers start at 1 (0 is left to callers for "not
// known yet") and, once given, name the same type for the life of the process. Thread-safe.
class TypeNameTable
{
public:
    // The number of name, given on the first call for it. Names beyond the table's capacity
    // (far more than the system's MIME database holds) share the number of the unknown type.
    static quint16 numberOf(const QString &name);
    // The name of a number that numberOf gave; empty for any other.
    static QString nameOf(quint16 number);
};
