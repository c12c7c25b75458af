#pragma once

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QListView;

// The progress popover's list as screen readers see it: a list of its rows (each named by the
// row's text), and in each row the buttons the row paints (Cancel, Retry, Delete) as push
// buttons that can be pressed. Without this the painted buttons would not exist for assistive
// technology. Row and button interfaces are made on demand and registered with Qt's cache; one
// whose row now holds another entry is replaced. An interface is never released while interfaces
// are being looked up (a caller up the stack, or the screen reader's bridge, may be using it):
// replaced ones are released when the list's model resets, and all with the list's interface.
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
    // Follows the resets of the view's model (set once a model is there, again if it changes).
    void watchModel() const;
    // Releases every row and button interface: their rows are gone.
    void releaseItems() const;

    mutable QHash<QPair<int, int>, QAccessible::Id> m_items; // (row, button) → interface
    mutable QList<QAccessible::Id> m_replaced;               // released at the next reset
    mutable QPointer<QAbstractItemModel> m_watchedModel;
    mutable QObject m_modelWatch;
};
