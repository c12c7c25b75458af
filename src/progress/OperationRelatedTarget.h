#pragma once

#include <QList>
#include <QUrl>
#include <optional>

// A folder to reveal after an operation, with the items to select in it.
struct OperationRelatedTarget
{
    // Always a standardised file URL.
    QUrl folderURL;
    // Without duplicates, in the order added.
    QList<QUrl> itemURLs;

    // The folder is still a folder and every item still exists. Reads the disk.
    bool isAvailable() const;

    bool operator==(const OperationRelatedTarget &) const = default;
};

// Adds folder (standardised here), with item when given, to targets, merging by folder: an item
// already listed for that folder is not added again. The item is stored as given.
void addRelatedTarget(const QUrl &folder, const std::optional<QUrl> &item,
                      QList<OperationRelatedTarget> &targets);
