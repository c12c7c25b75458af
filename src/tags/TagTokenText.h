#pragma once

#include <QString>
#include <QStringList>

// Typed text of the tag token input turned into tag names.
class TagTokenText
{
public:
    // Line feeds and ideographic commas count as commas; the text is split at commas and empty
    // pieces dropped. Pieces are not trimmed (normalizeTagNames does that).
    static QStringList split(const QString &text);

    // True when text holds a separator that commits what was typed as it is typed.
    static bool containsCommitSeparator(const QString &text);

    struct Insertion
    {
        QStringList names;     // the stored names with the typed ones inserted
        qsizetype index = 0;   // the insertion point after the names just inserted
        bool typedAny = false; // typed holds at least one name
    };

    // Inserts the names typed in text at index (clamped) of stored, in typed order, skipping any
    // name that already exists in any letter case.
    static Insertion insertTyped(const QStringList &stored, qsizetype index, const QString &text);
};
