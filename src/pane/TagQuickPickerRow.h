#pragma once

#include "commands/TagColorSummary.h"

#include <QList>
#include <QUrl>
#include <QWidgetAction>
#include <functional>

class QKeyEvent;
class QMenu;
class TagQuickPickerHoverButton;

// The row of seven colour dots in an item menu (177 x 21): red, orange, yellow, green, blue,
// purple, gray, each showing whether all, some or none of the items carry its colour, with a
// ring while the pointer is over it. A dot acts as soon as it is pressed and then the whole
// menu closes. The item's data is the list of the items' URLs. The row is for the pointer: the
// keys that move through the menu pass over it (the Tags submenu beside it is the keyboard's way
// to the same colours), and Return, Enter or Space do nothing should the row still be the menu's
// active item (chosen by the program or an assistive tool), as it draws no mark.
class TagQuickPickerRow : public QWidgetAction
{
    Q_OBJECT
public:
    static constexpr int rowWidth = 177;
    static constexpr int rowHeight = 21;
    static constexpr int dotDiameter = 13;

    TagQuickPickerRow(const QList<QUrl> &urls, const TagColorSummary &summary, QObject *parent = nullptr);

    QList<QUrl> urls() const;
    // A dot was pressed: the row, the dot (its "tag" property is the colour number).
    std::function<void(TagQuickPickerRow *row, TagQuickPickerHoverButton *dot)> dotPressed;

    // The dot of a colour in the row's widget shown in menu, or none.
    static TagQuickPickerHoverButton *dotOf(QWidget *rowWidget, TagColor color);
    // Closes the menu that shows the dot and every menu it was opened from.
    static void closeMenusOf(QWidget *dot);

protected:
    QWidget *createWidget(QWidget *parent) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The menu handles key with the row passed over: a step that would make the row its active
    // item makes the item beyond it active instead.
    void passOverRow(QMenu &menu, QKeyEvent &key);

    TagColorSummary m_summary;
    bool m_passingKey = false;
};
