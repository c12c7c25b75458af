#pragma once

#include <QAction>
#include <QPointer>

// The keys of a menu item, matched whatever state the item was last drawn in. Qt matches the
// shortcut of an enabled, shown action only, and an item's state follows what it acts on a turn
// later: a key typed in the same instant as the key that changes what the item acts on (End then
// Ctrl+C, from nothing selected) met the item as it was drawn, disabled, and went by as a plain
// key. While an item cannot take its keys itself (disabled, or hidden as an alternate is), its
// carrier, an action the windows hold, takes them instead; whoever hears of the carrier's shortcut
// checks the item as the key comes and runs it, or not. Only one of the two ever holds the keys, so
// a key never matches twice. Main thread.
class MenuKeyCarrier
{
public:
    // Gives item a carrier (owned by item) with its action name, following the item's keys and
    // state from now on; the existing one when it has one.
    static QAction *install(QAction *item);
    // The carrier of item, or none.
    static QAction *of(const QAction *item);
    // The item whose keys carrier holds, or none.
    static QAction *itemOf(const QAction *carrier);

    // While it lives, item's carrier matches nothing: a key the item refused goes on where it
    // would have gone unmatched, and Qt matches a key sent on to a widget once more.
    class HeldBack
    {
    public:
        explicit HeldBack(QAction *item);
        ~HeldBack();
        HeldBack(const HeldBack &) = delete;
        HeldBack &operator=(const HeldBack &) = delete;

    private:
        QPointer<QAction> m_item;
    };

private:
    static void follow(const QAction *item, QAction *carrier);
};
