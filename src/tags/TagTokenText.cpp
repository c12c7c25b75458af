#include "tags/TagTokenText.h"

#include "tags/TagNames.h"

#include <QSet>
#include <algorithm>

namespace {

const QChar ideographicComma(0x3001);

} // namespace

QStringList TagTokenText::split(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1Char('\n'), QLatin1Char(','));
    unified.replace(ideographicComma, QLatin1Char(','));
    return unified.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool TagTokenText::containsCommitSeparator(const QString &text)
{
    return text.contains(QLatin1Char(',')) || text.contains(ideographicComma);
}

TagTokenText::Insertion TagTokenText::insertTyped(const QStringList &stored, qsizetype index,
                                                  const QString &text)
{
    Insertion result{stored, std::clamp(index, qsizetype(0), stored.size()), false};
    const QStringList typed = normalizeTagNames(split(text));
    result.typedAny = !typed.isEmpty();
    QSet<QString> existing;
    for (const QString &name : stored)
        existing.insert(foldTagName(name));
    for (const QString &name : typed) {
        const QString key = foldTagName(name);
        if (existing.contains(key))
            continue;
        result.names.insert(result.index++, name);
        existing.insert(key);
    }
    return result;
}
