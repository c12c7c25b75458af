#pragma once

#include "progress/OperationRelatedTarget.h"

#include <QHash>
#include <QUrl>
#include <unordered_set>
#include <vector>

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
    struct UrlHash
    {
        std::size_t operator()(const QUrl &url) const noexcept { return qHash(url); }
    };
    // The standard set, whose growth does not hash every item again: a job names thousands.
    using UrlSet = std::unordered_set<QUrl, UrlHash>;

    // Position of the first target of each folder, and the items each target holds.
    QHash<QUrl, qsizetype> m_indexOfFolder;
    std::vector<UrlSet> m_itemsOfTarget;
};
