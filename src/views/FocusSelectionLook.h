#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>
#include <QStyleOptionViewItem>

// The selection of a view the keys go to is drawn emphasised; the selection of every other view
// is drawn in the palette's Inactive colours, so the view that takes the keys stands out.
class FocusSelectionLook
{
public:
    // Whether view, or an editor inside it, holds the keyboard focus of the active window. An
    // open popup that is not the view's own (a menu, the progress popover) holds the keys until
    // it closes, even where Qt leaves the view the focus widget: a menu opened by a click has
    // none of its own until its first key. A view inside the open popup holds them as usual.
    static bool hasKeys(const QAbstractItemView &view)
    {
        const QWidget *focus = QApplication::focusWidget();
        if (!focus || !view.isActiveWindow() || (focus != &view && !view.isAncestorOf(focus)))
            return false;
        const QWidget *popup = QApplication::activePopupWidget();
        return !popup || popup->isAncestorOf(&view) || isOpenedFrom(*popup, view);
    }

    // Whether popup belongs to view: opened by it or by a widget inside it.
    static bool isOpenedFrom(const QWidget &popup, const QAbstractItemView &view)
    {
        for (const QWidget *widget = &popup; widget; widget = widget->parentWidget()) {
            if (widget == &view)
                return true;
        }
        return false;
    }

    // Whether the window's keys are inside view (itself or a widget in it) or on no widget at all
    // (the window itself holds them while its view is not shown yet): a move of the keys the
    // program put off (an open popup held them) may still be made then.
    static bool windowKeysInOrNowhere(const QWidget &view)
    {
        const QWidget *focused = view.window()->focusWidget();
        return !focused || focused == view.window() || focused == &view || view.isAncestorOf(focused);
    }

    // Drops the active state from the options of a view without the keys: the style then draws
    // the selection with the Inactive colour group.
    static void apply(const QAbstractItemView &view, QStyleOptionViewItem &option)
    {
        if (!hasKeys(view))
            option.state &= ~QStyle::State_Active;
    }

    // The colour group a delegate paints the item of option with.
    static QPalette::ColorGroup colorGroup(const QStyleOptionViewItem &option)
    {
        if (!(option.state & QStyle::State_Enabled))
            return QPalette::Disabled;
        return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    }
};
