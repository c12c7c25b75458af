#include "browser/SpringLoadingController.h"

SpringLoadingController::SpringLoadingController(Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler)
{
}

SpringLoadingController::~SpringLoadingController()
{
    cancel();
}

void SpringLoadingController::setDelegate(SpringLoadingDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_guard = guard;
}

void SpringLoadingController::updateHoverFolder(const FileItemPtr &folder, const QList<QUrl> &draggedURLs)
{
    if (folder && draggedURLs.contains(folder->url())) {
        cancel();
        return;
    }
    const bool same = folder && m_currentHoverFolder ? folder->url() == m_currentHoverFolder->url()
                                                     : !folder && !m_currentHoverFolder;
    if (same)
        return;
    cancel();
    if (folder && folder->isDirectory()) {
        m_currentHoverFolder = folder;
        startHoverTimer();
    }
}

void SpringLoadingController::startHoverTimer()
{
    // Timers die with this object (their context), so a pending one never reaches a dead controller.
    m_hoverTimer = m_scheduler.after(kHoverDelayMs, this, [this] { hoverTimerFired(); });
}

void SpringLoadingController::hoverTimerFired()
{
    m_hoverTimer.reset();
    m_blinkCycleCount = 0;
    m_blinkIsOn = true;
    if (SpringLoadingDelegate *target = delegate())
        target->springLoadingBlink(true);
    m_blinkTimer = m_scheduler.every(kBlinkIntervalMs, this, [this] { blinkTimerFired(); });
}

void SpringLoadingController::blinkTimerFired()
{
    const bool wasOn = m_blinkIsOn;
    m_blinkIsOn = !wasOn;
    if (wasOn) {
        if (SpringLoadingDelegate *target = delegate())
            target->springLoadingBlink(false);
        return;
    }
    if (++m_blinkCycleCount >= 2) {
        activateHoveredFolder();
        return;
    }
    if (SpringLoadingDelegate *target = delegate())
        target->springLoadingBlink(true);
}

void SpringLoadingController::activateHoveredFolder()
{
    const FileItemPtr folder = m_currentHoverFolder;
    if (!folder)
        return;
    stopTimers();
    m_currentHoverFolder.reset();
    m_blinkCycleCount = 0;
    // The delegate removes its own blink as part of opening the folder.
    if (SpringLoadingDelegate *target = delegate())
        target->springLoadingActivate(folder);
}

void SpringLoadingController::stopTimers()
{
    if (m_blinkTimer)
        m_scheduler.cancel(*m_blinkTimer);
    if (m_hoverTimer)
        m_scheduler.cancel(*m_hoverTimer);
    m_blinkTimer.reset();
    m_hoverTimer.reset();
}

void SpringLoadingController::cancel()
{
    stopTimers();
    m_blinkCycleCount = 0;
    m_blinkIsOn = false;
    const bool hadFolder = m_currentHoverFolder != nullptr;
    m_currentHoverFolder.reset();
    if (hadFolder) {
        if (SpringLoadingDelegate *target = delegate())
            target->springLoadingClear();
    }
}
