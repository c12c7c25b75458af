#include "views/EnteredFolderKeys.h"

#include "platform/MainQueue.h"
#include "views/FileViewKeyMap.h"
#include "views/HeldKeys.h"

#include <QKeyEvent>
#include <QWidget>

EnteredFolderKeys::EnteredFolderKeys(Scheduler &scheduler, QWidget *view,
                                     std::function<std::optional<QUrl>()> awaitedFolder,
                                     QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_awaitedFolder(std::move(awaitedFolder))
{
    m_keys = new HeldKeys(
        scheduler, [this] { m_givenUpFolder = m_awaitedFolder(); }, this);
}

bool EnteredFolderKeys::holds(const QKeyEvent &event)
{
    if (m_isDelivering || event.type() != QEvent::KeyPress ||
        FileViewKeyMap::isWindowCommandKey(event))
        return false;
    if (m_keys->isEmpty()) {
        const std::optional<QUrl> awaited = m_awaitedFolder();
        if (!awaited || awaited == m_givenUpFolder)
            return false;
    }
    m_keys->hold(event);
    return true;
}

void EnteredFolderKeys::rowsShown()
{
    if (!m_awaitedFolder())
        m_givenUpFolder.reset();
    if (m_keys->isEmpty() || std::exchange(m_deliveryQueued, true))
        return;
    MainQueue::async(this, [this] {
        m_deliveryQueued = false;
        deliver();
    });
}

qsizetype EnteredFolderKeys::heldKeyCount() const
{
    return m_keys->size();
}

void EnteredFolderKeys::deliver()
{
    QPointer<EnteredFolderKeys> self(this);
    while (self && !m_keys->isEmpty() && !m_awaitedFolder()) {
        // The keys went elsewhere meanwhile: these were the view's keys.
        if (!m_view || !m_view->window() || m_view->window()->focusWidget() != m_view) {
            m_keys->clear();
            return;
        }
        const HeldKeys::Key key = m_keys->takeFirst();
        m_isDelivering = true;
        HeldKeys::deliver(key, m_view);
        if (self)
            m_isDelivering = false;
    }
}
