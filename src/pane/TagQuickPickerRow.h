#pragma once

#include "commands/TagColorSummary.h"

#include <QList>
#include <QUrl>
#include <QWidgetAction>
#include <functional>

class TagQuickPickerHoverButton;

// The row of seven colour dots in an item menu (177 x 21): red, orange, yellow, green, blue,
// purple, gray, each showing whether all, some or none of the items carry its colour, with a
// ring while the pointer is over it. A dot acts as soon as it is pressed and then the whole
// menu closes. The item's data is the list of the items' URLs.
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

private:
    TagColorSummary m_summary;
};
