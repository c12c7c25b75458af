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
    // Whether view, or an editor inside it, holds the keyboard focus of the active window.
    static bool hasKeys(const QAbstractItemView &view)
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus && view.isActiveWindow() && (focus == &view || view.isAncestorOf(focus));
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
