#include "panetabs/RuntimeColumnSnapshot.h"

#include "platform/FilePath.h"

QList<QUrl> RuntimeColumnSnapshot::selectionChainURLs() const
{
    QList<QUrl> chain;
    for (const LocationList &selection : selectedURLsByColumn)
        if (!selection.isEmpty())
            chain << FilePath::standardizedUrl(selection.first());
    return chain;
}
