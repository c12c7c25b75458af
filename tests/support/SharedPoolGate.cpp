#include "support/SharedPoolGate.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

SharedPoolGate::SharedPoolGate()
{
    m_state->workers = QThreadPool::globalInstance()->maxThreadCount();
    for (int i = 0; i < m_state->workers; ++i)
        QThreadPool::globalInstance()->start([state = m_state] { state->held.acquire(); });
}

SharedPoolGate::~SharedPoolGate()
{
    open(m_state);
}

void SharedPoolGate::open()
{
    open(m_state);
}

void SharedPoolGate::openAfter(int ms)
{
    QTimer::singleShot(ms, QCoreApplication::instance(), [state = m_state] { open(state); });
}

void SharedPoolGate::open(const std::shared_ptr<State> &state)
{
    if (!state->opened.exchange(true))
        state->held.release(state->workers);
}
