#pragma once

#include "progress/OperationRelatedTarget.h"

#include <QHash>
#include <QSet>

// Builds a list of related targets by the rule of addRelatedTarget, with indexes so that
// thousands of items (one per failed file) are collected in linear time.
class RelatedTargetCollector
{
public:
    RelatedTargetCollector() = default;
    explicit RelatedTargetCollector(QList<OperationRelatedTarget> targets);

    void add(const QUrl &folder, const std::optional<QUrl> &item);
    // As add, for a folder URL that is already standardized.
    void addInStandardFolder(const QUrl &standardFolder, const std::optional<QUrl> &item);
    QList<OperationRelatedTarget> take();

private:
    QList<OperationRelatedTarget> m_targets;
    // Position of the first target of each folder, and the items each target holds.
    QHash<QUrl, qsizetype> m_indexOfFolder;
    QList<QSet<QUrl>> m_itemsOfTarget;
};
