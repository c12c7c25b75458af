#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The Finder label colours. The value is the label number that the tag attribute stores after a
// tag name ("Work\n3").
enum class TagColor : std::uint8_t {
    None = 0,
    Gray = 1,
    Green = 2,
    Purple = 3,
    Blue = 4,
    Yellow = 5,
    Red = 6,
    Orange = 7,
};

using TagColorList = QList<TagColor>;

// The vocabulary of label colours: numbers, display colours, localised names, and which tag
// names and attribute entries denote a colour. Pure functions; nothing is stored.
class TagColors
{
public:
    // Every colour, None first, Orange last.
    static const std::array<TagColor, 8> &all();

    static int rawValue(TagColor color) { return int(color); }
    // The colour of a label number 0..7; nothing for any other number.
    static std::optional<TagColor> fromRawValue(qint64 value);

    // The colour a tag name denotes: an exact Japanese colour name, or an English one after
    // lower-casing. Names are not trimmed, and no name denotes None.
    static std::optional<TagColor> fromTagName(const QString &name);

    // The colour of one attribute entry: its label number when that is 1..7, else the colour of
    // its name.
    static std::optional<TagColor> ofEntry(const QString &entry);

    // The text of "tag.color.<name>" in the interface language.
    static QString localizedName(TagColor color);

    // The fixed display colour; fully transparent for None.
    static QColor displayColor(TagColor color);
};
