#include "preferences/ui/PreferencesRootView.h"

#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesFileTemplateView.h"
#include "preferences/ui/PreferencesGeneralView.h"
#include "preferences/ui/PreferencesNavigationSidebar.h"
#include "preferences/ui/PreferencesNotificationsView.h"
#include "preferences/ui/WheelNeedsFocus.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Pages are padded 20 left and right, 16 top and bottom.
QWidget *padded(QWidget *page)
{
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(page);
    return frame;
}

QWidget *scrolling(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(padded(page));
    WheelNeedsFocus::install(page);
    return area;
}

} // namespace

PreferencesRootView::PreferencesRootView(PreferencesStore &store, OperationNotificationCoordinator &notifications,
                                         Services services, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_notifications(notifications),
      m_services(std::move(services)),
      m_navigation(new PreferencesNavigationSidebar(store, this)),
      m_detail(new QVBoxLayout)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navigation);
    m_detail->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_detail, 1);
    connect(&m_store, &PreferencesStore::selectedTabChanged, this, &PreferencesRootView::showSelectedPage);
    showSelectedPage();
}

void PreferencesRootView::showSelectedPage()
{
    const PreferencesTab tab = m_store.selectedTab();
    // Choosing the page already shown keeps it as it is.
    if (m_shownTab == tab)
        return;
    if (m_container) {
        // Deleted once the signal that chose the new page has returned; hidden at once.
        m_detail->removeWidget(m_container);
        m_container->hide();
        m_container->deleteLater();
    }
    m_page = makePage(tab);
    const bool scrolls = tab == PreferencesTab::general || tab == PreferencesTab::notifications;
    m_container = scrolls ? scrolling(m_page) : padded(m_page);
    m_detail->addWidget(m_container);
    m_shownTab = tab;
}

QWidget *PreferencesRootView::makePage(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return new PreferencesGeneralView(m_store, m_services.alerts);
    case PreferencesTab::sidebar:
        return new PreferencesSidebarView(m_store, m_services.openWorkspaceEditor);
    case PreferencesTab::fileTemplate:
        return new PreferencesFileTemplateView(m_store);
    case PreferencesTab::notifications:
        return new PreferencesNotificationsView(m_store, m_notifications);
    }
    return new QWidget;
}
