#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class ProgressListAccessible;
class ProgressRowDelegate;
class QListView;

// A row of the progress popover's list (button -1: a list item named by the row's text, whose
// children are its buttons) or one of the buttons the row paints (a push button named as its
// tool tip names it, which the press action presses). It follows its model index, so it becomes
// invalid when the entry leaves the list.
class ProgressItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ProgressItemAccessible(QListView *view, const QModelIndex &index, int button);

    int row() const { return m_index.row(); }
    int button() const { return m_button; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface: a button's press.
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    ProgressRowDelegate *delegate() const;
    ProgressListAccessible *list() const;
    QRect rowRect() const; // in the viewport
    // The buttons the row shows now: name and place in the viewport.
    QList<std::pair<QString, QRect>> buttons() const;

    QPointer<QListView> m_view;
    QPersistentModelIndex m_index;
    int m_button;
};
