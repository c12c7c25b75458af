#pragma once

#include <QListView>

class PreferencesStore;
class PreferencesTabModel;

// The list of pages at the left of the Preferences window. It always highlights the store's
// selectedTab; a row the user picks becomes the selectedTab one turn of the main queue later,
// and a deselection is ignored, so some page is always shown and highlighted.
class PreferencesNavigationSidebar : public QListView
{
    Q_OBJECT
public:
    static constexpr int fixedWidth = 200;

    explicit PreferencesNavigationSidebar(PreferencesStore &store, QWidget *parent = nullptr);

    PreferencesTabModel *tabModel() const { return m_model; }

private:
    void showStoreSelection();
    void userSelectionChanged();

    PreferencesStore &m_store;
    PreferencesTabModel *m_model;
    bool m_synchronizing = false;
};
