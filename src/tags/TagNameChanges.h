#pragma once

#include <QStringList>

// What an editor changed between the tag names it started with and the names it ends with,
// comparing without regard to letter case: a name whose case alone changed is neither added nor
// removed. Both lists are expected cleaned (deduplicateTagNames or normalizeTagNames).
struct TagNameChanges
{
    // Names of the edited list that the previous list lacks, in edited order and written form.
    QStringList added;
    // Names of the previous list that the edited list lacks, in previous order and written form.
    QStringList removed;

    static TagNameChanges between(const QStringList &previous, const QStringList &edited);

    bool isEmpty() const { return added.isEmpty() && removed.isEmpty(); }
};
