#pragma once

#include <QByteArray>
#include <QUuid>
#include <memory>

class QObject;

// The in-flight destinations of one worker run, handed to the tracker in batches. A run of many
// small items would otherwise post two main-queue turns per item, and each would have every view
// look at its rows again. Changes gathered while a batch waits go with it; at most one batch
// waits at a time and it leaves kIntervalMs after its first change, so a long item is shown in
// flight at most that late, and an item that starts and ends within one wait is never shown.
//
// add and remove may be called from any thread; flush only on the main thread.
class DestinationBatch
{
public:
    static constexpr int kIntervalMs = 50;

    // context: what the batches' main-queue turns belong to (they are dropped with it).
    explicit DestinationBatch(const QObject *context);

    void add(const QByteArray &path, const QUuid &operationID, qint64 expectedSize, bool isDirectory);
    void remove(const QByteArray &path);
    // Hands what is gathered to the tracker now (a run's end, before its record completes).
    void flush() const;

private:
    struct State;
    void scheduleLocked() const;

    const QObject *m_context;
    std::shared_ptr<State> m_state;
};
