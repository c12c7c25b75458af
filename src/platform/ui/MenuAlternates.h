#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <Qt>

class QAction;
class QMenu;

// Alternate menu items: an item that stands in for the item before it while its modifier keys
// are held in the open menu (Alt: Summary Info in place of Get Info; Ctrl+Alt: a second
// alternate of the same item). Exactly the alternate's keys must be held; the alternate is
// hidden otherwise. A hidden action cannot fire its shortcut, so each alternate of the main menu
// gets a shortcut carrier (MenuKeyCarrier) that the windows hold instead of showing it. Main thread.
class MenuAlternates : public QObject
{
    Q_OBJECT
public:
    // Makes alternate the stand-in of primary in menu (both already in it), with a carrier.
    static void install(QMenu *menu, QAction *primary, QAction *alternate,
                        Qt::KeyboardModifiers modifiers = Qt::AltModifier);
    // Only marks alternate as the stand-in of primary; the menu that ends up holding both
    // takes them over with adopt(). For menus built once and moved into another (context menus).
    static void mark(QAction *primary, QAction *alternate, Qt::KeyboardModifiers modifiers = Qt::AltModifier);
    // Swaps every marked pair of menu's own items from now on.
    static void adopt(QMenu *menu);

    static QAction *primaryOf(const QAction *alternate);
    static QAction *alternateOf(const QAction *primary);
    static bool isAlternate(const QAction *item) { return primaryOf(item) != nullptr; }
    static Qt::KeyboardModifiers modifiersOf(const QAction *alternate);
    // The action that carries the alternate's shortcut (owned by the alternate), or none.
    static QAction *shortcutCarrier(const QAction *alternate);

    // Shows the alternates of menu for the modifiers held (Alt alone: the Alt alternates) in
    // place of their primaries, or the primaries when no alternate matches.
    static void showAlternates(QMenu *menu, bool altHeld);
    static void showAlternatesFor(QMenu *menu, Qt::KeyboardModifiers held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MenuAlternates(QMenu *menu);
    static MenuAlternates *of(QMenu *menu);
    void addPair(QAction *primary, QAction *alternate);
    void apply(Qt::KeyboardModifiers held);

    // Compared with the objects whose events pass the filter, also while the menu is being
    // destroyed (its last focus and hide events): held as a plain object, never cast to a menu.
    QPointer<QObject> m_menu;
    QList<QPair<QPointer<QAction>, QPointer<QAction>>> m_pairs;
};
