#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The progress of one piece of work: a total and a completed unit count, a cancel flag and a
// description.
//
// Threads: every member function may be called from any thread. The counts and flags are
// atomics; the description and the cancellation handler are guarded by a mutex. A worker
// advances the completed count and polls isCancelled() between steps; the main thread reads
// the counts and cancels.
//
// The object itself always lives on the main thread (one created on a worker moves itself
// there), and its changed() signal is emitted only there. Changes are coalesced: however
// many changes a worker makes, at most one emission is queued at a time, and it reports the
// latest values when it runs. Create it with create(), whose deleter is safe on any thread.
class Progress : public QObject
{
    Q_OBJECT
public:
    // What one unit counts, so a text never calls three files "3 bytes".
    enum class Unit { Items, Bytes };

    // A progress object owned by shared pointers; the last owner may let go on any thread.
    static std::shared_ptr<Progress> create(qint64 totalUnitCount, Unit unit = Unit::Items);

    explicit Progress(qint64 totalUnitCount = 0, Unit unit = Unit::Items);
    ~Progress() override;

    Unit unit() const { return m_unit; }

    qint64 totalUnitCount() const { return m_total.load(); }
    void setTotalUnitCount(qint64 count);

    qint64 completedUnitCount() const { return m_completed.load(); }
    void setCompletedUnitCount(qint64 count);
    // Adds count to the completed units (atomically, so several workers can share one object).
    void addCompletedUnits(qint64 count);

    // completed / total within 0...1; 0 while the total is 0 or less.
    double fractionCompleted() const;

    // A hint for views whether a cancel control makes sense; true by default. cancel() works
    // either way.
    bool isCancellable() const { return m_cancellable.load(); }
    void setCancellable(bool cancellable);

    bool isCancelled() const { return m_cancelled.load(); }
    // Sets the cancel flag and runs the cancellation handler once, on the calling thread.
    // Later calls do nothing.
    void cancel();
    // The action run by cancel(); set after the cancellation, it runs at once on this thread.
    void setCancellationHandler(std::function<void()> handler);

    QString localizedDescription() const;
    void setLocalizedDescription(const QString &description);

signals:
    // Something changed; emitted on the main thread, coalesced.
    void changed();

private:
    void noteChange();

    const Unit m_unit;
    std::atomic<qint64> m_total;
    std::atomic<qint64> m_completed{0};
    std::atomic<bool> m_cancellable{true};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_emissionQueued{false};

    mutable std::mutex m_mutex;
    QString m_description;
    std::function<void()> m_cancellationHandler;
};
