#pragma once

#include <QAccessibleWidget>
#include <QHash>

class IconGridView;

// How screen readers (and the end-to-end tests) see the icon grid: a list named after the view
// mode whose children are its items, each with its name, place on the screen and selection. The
// grid paints its items itself, so without this they would not exist for assistive technology.
//
// Item interfaces are made on demand, one per row, and registered with Qt's accessibility cache;
// one whose row now holds another item is replaced, and all are released with the grid's.
class IconGridAccessible : public QAccessibleWidget
{
public:
    explicit IconGridAccessible(IconGridView *view);
    ~IconGridAccessible() override;

    // Installs the factory that gives every IconGridView this interface (once per process).
    static void install();

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    IconGridView *view() const;

    mutable QHash<int, QAccessible::Id> m_items; // row → registered item interface
};
