#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QVariant>
#include <optional>

// Property lists (XML and binary) as QVariant trees. Reading is our own and strict, because the
// bytes come from outside (extended attributes travel with copies and archives; the defaults
// file may be edited by hand); writing goes through libplist.
// Types: bool, qint64, double, QString, QByteArray, QDateTime (UTC), QVariantList, QVariantMap.
//
// A value that could not be written back exactly as read is undecodable: a string holding a NUL
// or an unpaired surrogate, an integer outside 64-bit signed range, a real that is not finite, a
// date that is malformed or outside the years libplist can write (1933-2069), data that is not
// Base64, and values of other types. Reading also refuses input larger than maxBytes, nesting
// deeper than maxDepth and, in binary lists whose objects share references, trees of more
// values than the input has bytes.
class PropertyList
{
public:
    enum class Format { Xml, Binary };

    static constexpr qsizetype maxBytes = 16 * 1024 * 1024;
    static constexpr int maxDepth = 256;

    // Parses XML or binary (detected from the first bytes). Empty when the bytes are not a
    // property list. Undecodable values are left out of their array or dictionary and counted in
    // *leftOut; an undecodable root makes the parse fail.
    static std::optional<QVariant> parse(const QByteArray &bytes, int *leftOut = nullptr);
    // As parse, but an undecodable value anywhere in the tree makes the whole parse fail, for
    // callers that write back what they read and must not drop parts of it.
    static std::optional<QVariant> parseStrict(const QByteArray &bytes);

    // Serialises value; empty when value holds anything that would not read back as itself.
    static std::optional<QByteArray> serialize(const QVariant &value, Format format);

    // True when value (recursively) holds only values that serialise and read back unchanged.
    static bool isSupported(const QVariant &value);

    // The state of one reading, shared by the XML and binary readers.
    struct Reading
    {
        bool strict = false;
        qint64 nodeBudget = 0; // values still allowed in the tree
        int leftOut = 0;       // undecodable values dropped (lenient reading only)

        bool takeNode() { return nodeBudget-- > 0; }
    };

    // The checks the readers and the writer share.
    static bool isWritableString(QStringView text);
    static bool isWritableDate(const QDateTime &date);
    // A date given as seconds since 2001-01-01 UTC (the property-list epoch), if writable.
    static std::optional<QDateTime> dateFromReferenceSeconds(double seconds);

private:
    static std::optional<QVariant> parse(const QByteArray &bytes, bool strict, int *leftOut);
};
