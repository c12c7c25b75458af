#include "progress/RelatedTargetCollector.h"

#include "progress/StandardFileURL.h"

RelatedTargetCollector::RelatedTargetCollector(QList<OperationRelatedTarget> targets)
    : m_targets(std::move(targets))
{
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        m_indexOfFolder.insert(m_targets[i].folderURL, i); // keeps the last; fixed below
        m_itemsOfTarget.emplace_back(m_targets[i].itemURLs.begin(), m_targets[i].itemURLs.end());
    }
    // The first target of a folder is the one that takes new items.
    for (qsizetype i = m_targets.size() - 1; i >= 0; --i)
        m_indexOfFolder.insert(m_targets[i].folderURL, i);
}

void RelatedTargetCollector::add(const QUrl &folder, const std::optional<QUrl> &item)
{
    addInStandardFolder(StandardFileURL::standardized(folder), item);
}

void RelatedTargetCollector::addInStandardFolder(const QUrl &standardFolder, const std::optional<QUrl> &item)
{
    const auto found = m_indexOfFolder.constFind(standardFolder);
    if (found == m_indexOfFolder.constEnd()) {
        OperationRelatedTarget target{standardFolder, {}};
        UrlSet items;
        if (item) {
            target.itemURLs.append(*item);
            items.insert(*item);
        }
        m_indexOfFolder.insert(standardFolder, m_targets.size());
        m_targets.append(std::move(target));
        m_itemsOfTarget.push_back(std::move(items));
        return;
    }
    if (!item)
        return;
    if (m_itemsOfTarget[std::size_t(*found)].insert(*item).second)
        m_targets[*found].itemURLs.append(*item);
}

QList<OperationRelatedTarget> RelatedTargetCollector::take()
{
    m_indexOfFolder.clear();
    m_itemsOfTarget.clear();
    return std::exchange(m_targets, {});
}
