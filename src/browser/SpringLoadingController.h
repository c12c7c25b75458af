#pragma once

#include "browser/FileItem.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <optional>

// What the view that owns a spring-loading controller does at each step.
class SpringLoadingDelegate
{
public:
    virtual ~SpringLoadingDelegate() = default;
    // Shows the blink phase (on or off) on the hovered folder.
    virtual void springLoadingBlink(bool on) = 0;
    // The hovered folder springs open.
    virtual void springLoadingActivate(const FileItemPtr &folder) = 0;
    // Spring loading was cancelled: the blink goes.
    virtual void springLoadingClear() = 0;
};

// Opens the folder a drag rests on: 0.5 s after the drag first came over it the folder blinks
// (on, off, on, off at 0.1 s steps) and opens at 0.9 s. The owning view reports the folder under
// the pointer on each drag update and cancels when the drag leaves or ends. Main thread only;
// timers run on the given scheduler and die with the controller.
class SpringLoadingController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHoverDelayMs = 500;
    static constexpr int kBlinkIntervalMs = 100;

    explicit SpringLoadingController(Scheduler &scheduler = Scheduler::system(), QObject *parent = nullptr);
    ~SpringLoadingController() override;

    // The delegate is held weakly: guard is its object.
    void setDelegate(SpringLoadingDelegate *delegate, QObject *guard);

    // folder: the folder-like item under the pointer, or none. A folder that is itself dragged
    // never springs open; the same folder as before lets the running timers go on.
    void updateHoverFolder(const FileItemPtr &folder, const QList<QUrl> &draggedURLs);
    void cancel();

    const FileItemPtr &currentHoverFolder() const { return m_currentHoverFolder; }

private:
    SpringLoadingDelegate *delegate() const { return m_guard ? m_delegate : nullptr; }
    void startHoverTimer();
    void hoverTimerFired();
    void blinkTimerFired();
    void activateHoveredFolder();
    void stopTimers();

    Scheduler &m_scheduler;
    SpringLoadingDelegate *m_delegate = nullptr;
    QPointer<QObject> m_guard;
    FileItemPtr m_currentHoverFolder;
    std::optional<Scheduler::TimerId> m_hoverTimer;
    std::optional<Scheduler::TimerId> m_blinkTimer;
    qint64 m_blinkCycleCount = 0;
    bool m_blinkIsOn = false;
};
