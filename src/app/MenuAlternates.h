#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QAction;
class QMenu;

// Alternate menu items: an item that stands in for the item before it while the Alt key is held
// in the open menu (Summary Info in place of Get Info). The alternate is hidden otherwise. A
// hidden action cannot fire its shortcut, so each alternate gets a shortcut carrier: an action
// with the same command and shortcut that the windows hold instead of showing it. Main thread.
class MenuAlternates : public QObject
{
    Q_OBJECT
public:
    // Makes alternate the stand-in of primary in menu (both already in it).
    static void install(QMenu *menu, QAction *primary, QAction *alternate);
    static QAction *primaryOf(const QAction *alternate);
    static QAction *alternateOf(const QAction *primary);
    static bool isAlternate(const QAction *item) { return primaryOf(item) != nullptr; }
    // The action that carries the alternate's shortcut (owned by the alternate), or none.
    static QAction *shortcutCarrier(const QAction *alternate);

    // Shows the alternates of menu in place of their primaries (altHeld) or the reverse.
    static void showAlternates(QMenu *menu, bool altHeld);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MenuAlternates(QMenu *menu);
    static MenuAlternates *of(QMenu *menu);
    void apply(bool altHeld);

    QPointer<QMenu> m_menu;
    QList<QPair<QPointer<QAction>, QPointer<QAction>>> m_pairs;
};
