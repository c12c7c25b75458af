#include "tags/TagColor.h"

#include "platform/L10n.h"
#include "tags/TagNames.h"

#include <QHash>
#include <utility>

namespace {

using NameTable = std::initializer_list<std::pair<const char16_t *, TagColor>>;

// Japanese colour names, matched character for character.
constexpr NameTable kJapaneseNames = {
    {u"グレイ", TagColor::Gray},   {u"グレー", TagColor::Gray},     {u"グリーン", TagColor::Green},
    {u"緑", TagColor::Green},      {u"パープル", TagColor::Purple}, {u"紫", TagColor::Purple},
    {u"ブルー", TagColor::Blue},   {u"青", TagColor::Blue},         {u"イエロー", TagColor::Yellow},
    {u"黄", TagColor::Yellow},     {u"黄色", TagColor::Yellow},     {u"レッド", TagColor::Red},
    {u"赤", TagColor::Red},        {u"オレンジ", TagColor::Orange}, {u"橙", TagColor::Orange},
};

// English colour names, matched against the lower-cased tag name.
constexpr NameTable kEnglishNames = {
    {u"gray", TagColor::Gray},     {u"grey", TagColor::Gray}, {u"green", TagColor::Green},
    {u"purple", TagColor::Purple}, {u"blue", TagColor::Blue}, {u"yellow", TagColor::Yellow},
    {u"red", TagColor::Red},       {u"orange", TagColor::Orange},
};

std::optional<TagColor> lookUp(const NameTable &table, const QString &name)
{
    for (const auto &[text, color] : table) {
        if (name == QStringView(text))
            return color;
    }
    return std::nullopt;
}

} // namespace

const std::array<TagColor, 8> &TagColors::all()
{
    static const std::array<TagColor, 8> colors = {
        TagColor::None, TagColor::Gray, TagColor::Green, TagColor::Purple,
        TagColor::Blue, TagColor::Yellow, TagColor::Red, TagColor::Orange,
    };
    return colors;
}

std::optional<TagColor> TagColors::fromRawValue(qint64 value)
{
    if (value < 0 || value > 7)
        return std::nullopt;
    return TagColor(value);
}

std::optional<TagColor> TagColors::fromTagName(const QString &name)
{
    if (auto color = lookUp(kJapaneseNames, name))
        return color;
    return lookUp(kEnglishNames, foldTagName(name));
}

std::optional<TagColor> TagColors::ofEntry(const QString &entry)
{
    const TagEntryParts parts = TagEntryParts::split(entry);
    if (const auto number = parts.number(); number && *number >= 1 && *number <= 7)
        return TagColor(*number);
    return fromTagName(parts.name);
}

QString TagColors::localizedName(TagColor color)
{
    // Literal keys, so the string-table check sees every one of them.
    switch (color) {
    case TagColor::None:
        return L10n::text(QStringLiteral("tag.color.none"));
    case TagColor::Gray:
        return L10n::text(QStringLiteral("tag.color.gray"));
    case TagColor::Green:
        return L10n::text(QStringLiteral("tag.color.green"));
    case TagColor::Purple:
        return L10n::text(QStringLiteral("tag.color.purple"));
    case TagColor::Blue:
        return L10n::text(QStringLiteral("tag.color.blue"));
    case TagColor::Yellow:
        return L10n::text(QStringLiteral("tag.color.yellow"));
    case TagColor::Red:
        return L10n::text(QStringLiteral("tag.color.red"));
    case TagColor::Orange:
        return L10n::text(QStringLiteral("tag.color.orange"));
    }
    return {};
}

QColor TagColors::displayColor(TagColor color)
{
    switch (color) {
    case TagColor::None:
        return QColor(Qt::transparent);
    case TagColor::Gray:
        return QColor::fromRgbF(0.6f, 0.6f, 0.6f);
    case TagColor::Green:
        return QColor::fromRgbF(0.3f, 0.85f, 0.4f);
    case TagColor::Purple:
        return QColor::fromRgbF(0.7f, 0.4f, 0.85f);
    case TagColor::Blue:
        return QColor::fromRgbF(0.3f, 0.6f, 1.0f);
    case TagColor::Yellow:
        return QColor::fromRgbF(1.0f, 0.85f, 0.3f);
    case TagColor::Red:
        return QColor::fromRgbF(1.0f, 0.35f, 0.35f);
    case TagColor::Orange:
        return QColor::fromRgbF(1.0f, 0.6f, 0.2f);
    }
    return {};
}
