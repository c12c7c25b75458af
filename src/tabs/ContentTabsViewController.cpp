#include "tabs/ContentTabsViewController.h"

#include "platform/L10n.h"
#include "window/ContentSplitViewController.h"

#include <QUuid>

ContentTabsViewController::ContentTabsViewController(const QUrl &initialLeftURL, const QUrl &initialRightURL,
                                                     const QUrl &initialBottomURL, QWidget *parent)
    : QStackedWidget(parent)
    , m_initialLeft(initialLeftURL)
    , m_initialRight(initialRightURL)
    , m_initialBottom(initialBottomURL)
{
}

void ContentTabsViewController::setDelegate(ContentTabsViewControllerDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

void ContentTabsViewController::setPaneDelegate(WindowPaneOwner *owner, QObject *guard)
{
    m_paneOwner = owner;
    m_paneOwnerGuard = guard;
}

void ContentTabsViewController::propagatePaneDelegate()
{
    for (ContentSplitViewController *content : allContentControllers())
        content->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
}

QList<ContentSplitViewController *> ContentTabsViewController::allContentControllers() const
{
    QList<ContentSplitViewController *> all;
    for (const TabItem &tab : m_tabs) {
        if (tab.contentController)
            all.append(tab.contentController);
    }
    return all;
}

void ContentTabsViewController::loadInitialTab()
{
    if (!m_tabs.isEmpty())
        return;
    appendTab(new ContentSplitViewController(m_initialLeft, m_initialRight, m_initialBottom), nextUntitledName());
    selectedIndex = 0;
    propagatePaneDelegate();
    showSelectedTabContent();
}

QString ContentTabsViewController::nextUntitledName() const
{
    for (int n = 1;; ++n) {
        const QString name = L10n::format(QStringLiteral("workspace.untitledFormat"), {QString::number(n)});
        if (std::none_of(m_tabs.cbegin(), m_tabs.cend(), [&](const TabItem &tab) { return tab.title == name; }))
            return name;
    }
}

void ContentTabsViewController::appendTab(ContentSplitViewController *content, const QString &title)
{
    TabItem tab;
    tab.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    tab.title = title;
    tab.contentController = content;
    m_tabs.append(tab);
    addWidget(content);
}

void ContentTabsViewController::addTab(const QUrl &url, const std::optional<QString> &title, bool registerUndo)
{
    // Undo of tab changes comes with the workspace tab strip.
    Q_UNUSED(registerUndo);
    auto *content = ContentSplitViewController::makeWithURL(url);
    content->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    appendTab(content, title.value_or(nextUntitledName()));
    selectedIndex = int(m_tabs.size()) - 1;
    showSelectedTabContent();
}

std::optional<TabItem> ContentTabsViewController::closeTab(int index, bool allowClosingLastTab, bool registerUndo)
{
    Q_UNUSED(registerUndo);
    if (index < 0 || index >= m_tabs.size())
        return std::nullopt;
    if (m_tabs.size() == 1 && !allowClosingLastTab)
        return std::nullopt;
    TabItem removed = m_tabs.takeAt(index);
    if (removed.contentController) {
        removeWidget(removed.contentController);
        removed.contentController->deleteLater();
    }
    if (!m_tabs.isEmpty()) {
        if (selectedIndex > index)
            --selectedIndex;
        selectedIndex = std::clamp(selectedIndex, 0, int(m_tabs.size()) - 1);
        showSelectedTabContent();
    }
    return removed;
}

void ContentTabsViewController::selectPreviousTab()
{
    if (m_tabs.size() < 2)
        return;
    selectedIndex = (selectedIndex - 1 + int(m_tabs.size())) % int(m_tabs.size());
    showSelectedTabContent();
}

void ContentTabsViewController::selectNextTab()
{
    if (m_tabs.size() < 2)
        return;
    selectedIndex = (selectedIndex + 1) % int(m_tabs.size());
    showSelectedTabContent();
}

void ContentTabsViewController::showSelectedTabContent()
{
    if (selectedIndex < 0 || selectedIndex >= m_tabs.size() || !m_tabs[selectedIndex].contentController)
        return;
    ContentSplitViewController *content = m_tabs[selectedIndex].contentController;
    setCurrentWidget(content);
    if (m_delegate && m_delegateGuard)
        m_delegate->contentTabsDidShowContent(content);
}
