#include "app/MainMenuBar.h"

#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>

MainMenuBar::MainMenuBar(QMenu *mainMenu, QObject *parent)
    : QObject(parent)
    , m_mainMenu(mainMenu)
    , m_watchedMenu(mainMenu)
{
    mainMenu->installEventFilter(this);
}

QMenuBar *MainMenuBar::makeBar(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    if (m_mainMenu)
        bar->addActions(m_mainMenu->actions());
    m_bars.removeAll(nullptr);
    m_bars.append(bar);
    return bar;
}

QList<QMenuBar *> MainMenuBar::bars() const
{
    QList<QMenuBar *> live;
    for (const QPointer<QMenuBar> &bar : m_bars) {
        if (bar)
            live.append(bar);
    }
    return live;
}

bool MainMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a plain object: the menu's own destructor still sends action events, and a
    // QPointer<QMenu> must not be read while only the QWidget part of it is left.
    if (watched != m_watchedMenu)
        return false;
    if (event->type() == QEvent::ActionAdded) {
        auto *added = static_cast<QActionEvent *>(event);
        for (QMenuBar *bar : bars())
            bar->insertAction(added->before(), added->action());
    } else if (event->type() == QEvent::ActionRemoved) {
        auto *removed = static_cast<QActionEvent *>(event);
        for (QMenuBar *bar : bars())
            bar->removeAction(removed->action());
    }
    return false;
}
