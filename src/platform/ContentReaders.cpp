#include "platform/ContentReaders.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

// How long the end of the application waits for readers still at work. A reader that is
// working would otherwise run on while the libraries it uses are torn down; one that is stuck
// (a hung network file system) is blocked in the kernel, touches nothing, and is not waited for
// beyond this.
constexpr int kQuitWaitMs = 2000;

QThreadPool *readers = nullptr;

void finishAtQuit()
{
    readers->clear(); // what has not started never will
    readers->waitForDone(kQuitWaitMs);
}

} // namespace

QThreadPool &ContentReaders::pool()
{
    // Never deleted: its destructor would wait for a read that may never end.
    static const bool made = [] {
        readers = new QThreadPool;
        readers->setObjectName(QStringLiteral("ContentReaders"));
        readers->setMaxThreadCount(4);
        qAddPostRoutine(finishAtQuit);
        return true;
    }();
    Q_UNUSED(made);
    return *readers;
}
