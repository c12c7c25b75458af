#include "panetabs/RuntimeColumnSnapshot.h"

#include "platform/FilePath.h"

QList<QUrl> RuntimeColumnSnapshot::selectionChainURLs() const
{
    QList<QUrl> chain;
    for (const QList<QUrl> &selection : selectedURLsByColumn)
        if (!selection.isEmpty())
            chain << FilePath::standardizedUrl(selection.constFirst());
    return chain;
}
