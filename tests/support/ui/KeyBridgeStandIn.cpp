#include "support/ui/KeyBridgeStandIn.h"

#include <QCoreApplication>
#include <QKeyEvent>

KeyBridgeStandIn::KeyBridgeStandIn()
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyBridgeStandIn::~KeyBridgeStandIn()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyBridgeStandIn::handOn()
{
    if (m_keys.isEmpty())
        return false;
    for (const auto &[window, key] : std::as_const(m_keys)) {
        if (window)
            QCoreApplication::postEvent(window, key->clone());
    }
    m_keys.clear();
    return true;
}

bool KeyBridgeStandIn::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!key || !event->spontaneous() || !watched->isWindowType())
        return false;
    m_keys.append({watched, std::shared_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event->clone()))});
    return true;
}
