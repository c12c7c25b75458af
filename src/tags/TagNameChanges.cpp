#include "tags/TagNameChanges.h"

#include "tags/TagNames.h"

#include <QSet>

namespace {

QSet<QString> keysOf(const QStringList &names)
{
    QSet<QString> keys;
    for (const QString &name : names)
        keys.insert(foldTagName(name));
    return keys;
}

QStringList namesMissingFrom(const QStringList &names, const QSet<QString> &keys)
{
    QStringList missing;
    for (const QString &name : names) {
        if (!keys.contains(foldTagName(name)))
            missing.append(name);
    }
    return missing;
}

} // namespace

TagNameChanges TagNameChanges::between(const QStringList &previous, const QStringList &edited)
{
    return {namesMissingFrom(edited, keysOf(previous)), namesMissingFrom(previous, keysOf(edited))};
}
