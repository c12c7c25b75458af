#include "tags/TagNames.h"

#include "platform/L10n.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <limits>

TagEntryParts TagEntryParts::split(const QString &entry)
{
    const qsizetype lineFeed = entry.indexOf(QLatin1Char('\n'));
    if (lineFeed < 0)
        return {entry, std::nullopt};
    return {entry.left(lineFeed), entry.mid(lineFeed + 1)};
}

std::optional<qint64> TagEntryParts::number() const
{
    if (!numberText || numberText->isEmpty())
        return std::nullopt;
    const QString &text = *numberText;
    qsizetype position = 0;
    bool negative = false;
    if (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')) {
        negative = text.front() == QLatin1Char('-');
        position = 1;
    }
    if (position == text.size())
        return std::nullopt;
    // Accumulated as a negative number, so the most negative value fits too.
    qint64 value = 0;
    for (; position < text.size(); ++position) {
        const char16_t c = text.at(position).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

QString foldTagName(const QString &name)
{
    // QString::toLower applies the full Unicode mapping and ignores the locale.
    return name.toLower();
}

bool tagNamesEqual(const QString &a, const QString &b)
{
    return foldTagName(a) == foldTagName(b);
}

QStringList normalizeTagNames(const QStringList &names)
{
    QStringList result;
    QSet<QString> taken;
    for (const QString &name : names) {
        QString cleaned = name;
        cleaned.replace(QLatin1Char('\n'), QLatin1Char(' '));
        cleaned = cleaned.trimmed();
        if (cleaned.isEmpty())
            continue;
        const QString folded = foldTagName(cleaned);
        if (taken.contains(folded))
            continue;
        taken.insert(folded);
        result.append(cleaned);
    }
    return result;
}

QStringList deduplicateTagNames(const QStringList &names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &name : names) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString key = foldTagName(trimmed);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(trimmed);
    }
    return result;
}

void sortTagNames(QStringList &names)
{
    // The locale of the interface language: the C locale of a bare environment would compare
    // code points and ignore the numeric mode.
    QCollator collator(L10n::language() == QLatin1String("ja") ? QLocale(QLocale::Japanese)
                                                              : QLocale(QLocale::English));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
}
