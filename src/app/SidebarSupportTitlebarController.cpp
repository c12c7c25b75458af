#include "app/SidebarSupportTitlebarController.h"

#include "app/DevelopmentSupport.h"
#include "app/SidebarSupportButton.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <cmath>

SidebarSupportTitlebarController::SidebarSupportTitlebarController(QMenuBar *bar, QWidget *sidebar, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
    , m_sidebar(sidebar)
{
    m_view = new QWidget(bar);
    m_view->setObjectName(QStringLiteral("supportAccessory"));
    m_view->setFixedHeight(24);
    m_button = DevelopmentSupport::shared().makeButton(true, m_view);
    // The bar sizes its corner widget by its size hint, which a layout gives.
    auto *layout = new QHBoxLayout(m_view);
    layout->setContentsMargins(0, 0, margin, 0);
    layout->addWidget(m_button);
    bar->setCornerWidget(m_view, Qt::TopRightCorner);
    if (sidebar)
        sidebar->installEventFilter(this);
    NotificationCenter::shared().addObserver(AppNotification::developmentSupportVisibilityChanged, this,
                                             [this](const Notification &) { updateLayout(); });
    updateLayout();
}

bool SidebarSupportTitlebarController::eventFilter(QObject *watched, QEvent *event)
{
    // The split view collapses a sidebar at its narrowest by moving it out of sight without
    // resizing it, and opens it again the same way, so a move counts as well.
    if (watched == m_sidebar && (event->type() == QEvent::Resize || event->type() == QEvent::Move
                                 || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateLayout();
    return false;
}

void SidebarSupportTitlebarController::updateLayout()
{
    if (m_isUpdatingLayout)
        return;
    m_isUpdatingLayout = true;
    const bool collapsed = isSidebarCollapsed() || (m_sidebar && (!m_sidebar->isVisibleTo(m_sidebar->window()) || m_sidebar->width() == 0));
    m_hidden = !DevelopmentSupport::shared().isOffered() || collapsed || !m_sidebar;
    m_view->setVisible(!m_hidden);
    m_button->setVisible(!m_hidden);
    if (auto *button = qobject_cast<SidebarSupportButton *>(m_button))
        button->updateAppearance();
    if (!m_hidden) {
        // The room the sidebar's width gives, less the margin at its right end.
        const int available = std::max(0, m_sidebar->width() - margin);
        m_button->setText(L10n::text(QStringLiteral("support.sidebarTitle")));
        if (int(std::ceil(m_button->sizeHint().width())) > available)
            m_button->setText(QString());
        const int width = std::max(minimumButtonWidth, m_button->sizeHint().width());
        m_button->setVisible(width <= available);
        m_button->setFixedSize(width, 24);
        if (auto *button = qobject_cast<SidebarSupportButton *>(m_button))
            button->updateAppearance();
    }
    if (m_bar)
        m_bar->adjustSize();
    m_isUpdatingLayout = false;
}
