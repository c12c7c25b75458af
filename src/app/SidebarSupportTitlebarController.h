#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QMenuBar;
class QWidget;

// The heart of the support link in a window's title area. The window's menu bar stands in for
// the title bar here: the accessory is the bar's corner widget. It shows while the
// "showDevelopmentSupport" setting is on and the sidebar is open; the sidebar's width decides
// its form: the heart with "support.sidebarTitle", the heart alone when the title does not fit,
// nothing when not even 24 px are left. There are no window buttons in our title area, so their
// space never counts.
class SidebarSupportTitlebarController : public QObject
{
    Q_OBJECT
public:
    static constexpr int margin = 12;
    static constexpr int minimumButtonWidth = 24;

    // bar and sidebar are not owned; the accessory lives in bar.
    SidebarSupportTitlebarController(QMenuBar *bar, QWidget *sidebar, QObject *parent = nullptr);

    std::function<bool()> isSidebarCollapsed = [] { return false; };
    QWidget *view() const { return m_view; }
    QAbstractButton *supportButton() const { return m_button; }
    bool isHidden() const { return m_hidden; }
    // Shows, hides, sizes and places the accessory and its button.
    void updateLayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QMenuBar> m_bar;
    QPointer<QWidget> m_sidebar;
    QWidget *m_view = nullptr;
    QAbstractButton *m_button = nullptr;
    bool m_hidden = true;
    bool m_isUpdatingLayout = false;
};
