#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

class QListView;

// The progress popover's list as screen readers see it: a list of its rows (each named by the
// row's text), and in each row the buttons the row paints (Cancel, Retry, Delete) as push
// buttons that can be pressed. Without this the painted buttons would not exist for assistive
// technology. Row and button interfaces are made on demand and registered with Qt's cache; one
// whose row now holds another entry is replaced, and all are released with the list's.
class ProgressListAccessible : public QAccessibleWidget
{
public:
    static constexpr const char *listObjectName = "progressPopoverList";

    explicit ProgressListAccessible(QListView *view);
    ~ProgressListAccessible() override;

    // Installs the factory that gives the list named listObjectName this interface (once).
    static void install();

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // The interface of a row (button -1) or of one of its buttons, made when first asked for.
    QAccessibleInterface *item(int row, int button) const;

private:
    QListView *view() const;

    mutable QHash<QPair<int, int>, QAccessible::Id> m_items; // (row, button) → interface
};
