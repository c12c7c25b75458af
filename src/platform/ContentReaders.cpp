#include "platform/ContentReaders.h"

#include <QThreadPool>

QThreadPool &ContentReaders::pool()
{
    // Never deleted: its destructor would wait for a read that may never end.
    static QThreadPool *const readers = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("ContentReaders"));
        made->setMaxThreadCount(4);
        return made;
    }();
    return *readers;
}
