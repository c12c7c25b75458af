#pragma once

#include "progress/FailedFileInfo.h"

#include <QString>
#include <memory>

class QObject;

// The failure rows of one worker run, handed to the tracker in batches. A run where thousands of
// items fail (a paste onto a full disk) would otherwise post a main-queue turn per row, and each
// would change the tracker's list and everything shown of it again: the window stopped
// answering. Rows gathered while a batch waits go with it, in order; at most one batch waits at a
// time and it leaves kIntervalMs after its first row.
//
// add may be called from any thread; flush only on the main thread.
class FailureBatch
{
public:
    static constexpr int kIntervalMs = 100;

    // context: what the batches' main-queue turns belong to (they are dropped with it).
    explicit FailureBatch(const QObject *context);

    // Adds a row; errorMessage becomes its operation's error message when the row is handed over.
    void add(const FailedFileInfo &row, const QString &errorMessage);
    // Hands what is gathered to the tracker now (a run's end, before its record completes).
    void flush() const;

private:
    struct State;

    const QObject *m_context;
    std::shared_ptr<State> m_state;
};
