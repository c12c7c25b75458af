#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Turns the raw name bytes of a zip entry into text. Names flagged as UTF-8 are taken as such;
// other names are tried as UTF-8, then as the Japanese Windows encodings (CP932, Shift-JIS,
// both strict: a byte sequence either encoding lacks fails it), then Latin-1 and ASCII.
class ZipNameDecoder
{
public:
    static constexpr quint16 utf8Flag = 0x0800;

    // Never fails: bytes no encoding accepts give "unknown".
    static QString decode(const QByteArray &bytes, quint16 flags);

    // Strict conversions; none when the bytes are not valid in that encoding.
    static std::optional<QString> fromUtf8(const QByteArray &bytes);
    static std::optional<QString> fromCp932(const QByteArray &bytes);
    static std::optional<QString> fromShiftJis(const QByteArray &bytes);
    static std::optional<QString> fromAscii(const QByteArray &bytes);
};
