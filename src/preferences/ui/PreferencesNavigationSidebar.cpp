#include "preferences/ui/PreferencesNavigationSidebar.h"

#include "platform/MainQueue.h"
#include "preferences/PreferencesStore.h"
#include "preferences/PreferencesTabModel.h"

#include <QPointer>

PreferencesNavigationSidebar::PreferencesNavigationSidebar(PreferencesStore &store, QWidget *parent)
    : QListView(parent),
      m_store(store),
      m_model(new PreferencesTabModel(this))
{
    setModel(m_model);
    setFixedWidth(fixedWidth);
    setIconSize(QSize(16, 16));
    setSpacing(2);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // The sidebar style: the list sits on the window's own background.
    viewport()->setBackgroundRole(QPalette::Window);
    setBackgroundRole(QPalette::Window);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreferencesNavigationSidebar::userSelectionChanged);
    connect(&m_store, &PreferencesStore::selectedTabChanged, this, &PreferencesNavigationSidebar::showStoreSelection);
    showStoreSelection();
}

void PreferencesNavigationSidebar::showStoreSelection()
{
    m_synchronizing = true;
    const QModelIndex index = m_model->index(PreferencesTabModel::rowOf(m_store.selectedTab()));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_synchronizing = false;
}

void PreferencesNavigationSidebar::userSelectionChanged()
{
    if (m_synchronizing)
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        showStoreSelection();
        return;
    }
    const auto tab = PreferencesTabModel::tabAt(selected.first().row());
    if (!tab)
        return;
    QPointer<PreferencesStore> store = &m_store;
    MainQueue::async(store, [store, tab] { store->setSelectedTab(*tab); });
}
