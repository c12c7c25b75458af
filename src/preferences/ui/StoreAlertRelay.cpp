#include "preferences/ui/StoreAlertRelay.h"

#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesAlertPresenter.h"

#include <QWidget>

StoreAlertRelay::StoreAlertRelay(PreferencesStore &store, PreferencesAlertPresenter &presenter, QWidget *owner)
    : m_store(store), m_presenter(presenter), m_owner(owner)
{
    QObject::connect(&m_store, &PreferencesStore::alertMessageChanged, m_owner, [this] { presentIfAny(); });
}

void StoreAlertRelay::presentIfAny()
{
    if (!m_store.alertMessage() || m_scheduled)
        return;
    m_scheduled = true;
    MainQueue::async(m_owner, [this] {
        m_scheduled = false;
        const auto message = m_store.alertMessage();
        if (!message)
            return;
        m_presenter.presentAlert(m_owner->window(), L10n::text(QStringLiteral("common.cannotSet")), message->text,
                                 L10n::text(QStringLiteral("common.ok")));
        m_store.setAlertMessage(std::nullopt);
    });
}
