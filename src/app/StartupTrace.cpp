#include "app/StartupTrace.h"

#include "window/VellumarchWindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

StartupTrace::StartupTrace(const QElapsedTimer &sinceStart, QObject *parent)
    : QObject(parent)
    , m_sinceStart(sinceStart)
{
    qApp->installEventFilter(this);
}

bool StartupTrace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !qobject_cast<VellumarchWindow *>(widget->window()))
        return false;
    std::printf("[Startup] first paint after %lld ms\n", static_cast<long long>(m_sinceStart.elapsed()));
    std::fflush(stdout);
    qApp->removeEventFilter(this);
    return false;
}
