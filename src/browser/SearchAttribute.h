#pragma once

// What a search matches: an option set over a signed integer, kept in settings and snapshots by
// its raw value.
class SearchAttribute
{
public:
    constexpr SearchAttribute() = default;
    constexpr explicit SearchAttribute(int rawValue) : m_rawValue(rawValue) {}

    static const SearchAttribute name;    // file names
    static const SearchAttribute content; // text contents
    static const SearchAttribute tags;    // tag names

    constexpr int rawValue() const { return m_rawValue; }
    constexpr bool contains(SearchAttribute option) const
    {
        return option.m_rawValue != 0 && (m_rawValue & option.m_rawValue) == option.m_rawValue;
    }
    constexpr bool isEmpty() const { return m_rawValue == 0; }

    constexpr SearchAttribute operator|(SearchAttribute other) const { return SearchAttribute(m_rawValue | other.m_rawValue); }
    constexpr bool operator==(const SearchAttribute &) const = default;

private:
    int m_rawValue = 0;
};

inline constexpr SearchAttribute SearchAttribute::name{1};
inline constexpr SearchAttribute SearchAttribute::content{2};
inline constexpr SearchAttribute SearchAttribute::tags{4};
