#include "progress/OperationRelatedTarget.h"

#include "progress/RelatedTargetCollector.h"

#include <QFileInfo>

bool OperationRelatedTarget::isAvailable() const
{
    const QFileInfo folder(folderURL.toLocalFile());
    if (!folder.exists() || !folder.isDir())
        return false;
    for (const QUrl &item : itemURLs) {
        if (!QFileInfo::exists(item.toLocalFile()))
            return false;
    }
    return true;
}

void addRelatedTarget(const QUrl &folder, const std::optional<QUrl> &item,
                      QList<OperationRelatedTarget> &targets)
{
    RelatedTargetCollector collector(std::move(targets));
    collector.add(folder, item);
    targets = collector.take();
}
