#include "progress/OperationRelatedTarget.h"

#include "progress/RelatedTargetCollector.h"

#include "platform/FilePath.h"

#include <sys/stat.h>

bool OperationRelatedTarget::isAvailable() const
{
    // Checked on the exact bytes the URLs name (a link counts by its target, as before).
    struct stat info;
    if (::stat(FilePath::fromUrl(folderURL).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    for (const QUrl &item : itemURLs) {
        if (::stat(FilePath::fromUrl(item).constData(), &info) != 0)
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
