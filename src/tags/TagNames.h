#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One entry of the Finder tag attribute split into its name and its optional label number:
// "name" or "name\n<number>". The split happens at the first line feed only.
struct TagEntryParts
{
    QString name;
    // The text after the first line feed; absent when the entry has no line feed.
    std::optional<QString> numberText;

    static TagEntryParts split(const QString &entry);

    // The label number when numberText is a decimal integer (optional sign, ASCII digits only)
    // that fits a signed 64-bit integer.
    std::optional<qint64> number() const;
};

// Tag names compare without regard to letter case: both sides lower-cased with the full Unicode
// mapping, independent of the locale. The stored form of a name is never changed by this.
QString foldTagName(const QString &name);
bool tagNamesEqual(const QString &a, const QString &b);

// The clean-up of a list of tag names: line feeds become spaces, names are trimmed, empty names
// and case-insensitive repeats are dropped (the first occurrence wins). The order is kept.
QStringList normalizeTagNames(const QStringList &names);

// Trims names and drops empty names and case-insensitive repeats (the first written form wins),
// keeping the order. Unlike normalizeTagNames it leaves line feeds inside a name alone.
QStringList deduplicateTagNames(const QStringList &names);

// Sorts names for display: locale-aware, case-insensitive, runs of digits by value; stable.
void sortTagNames(QStringList &names);
