#pragma once

class PreferencesAlertPresenter;
class PreferencesStore;
class QWidget;

// Shows the store's refusal notices over owner's window, one turn after the store set them (so
// never inside the control's own signal that led to the refusal), and clears each once dismissed.
class StoreAlertRelay
{
public:
    // Listens to the store for as long as owner lives.
    StoreAlertRelay(PreferencesStore &store, PreferencesAlertPresenter &presenter, QWidget *owner);

    // Schedules the notice the store holds now, if any and none is scheduled yet.
    void presentIfAny();

private:
    PreferencesStore &m_store;
    PreferencesAlertPresenter &m_presenter;
    QWidget *m_owner;
    bool m_scheduled = false;
};
