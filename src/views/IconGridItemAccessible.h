#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class IconGridView;

// One item of the icon grid as assistive technology sees it: a list item with the item's name,
// its cell on the screen, and whether it is selected, focused or scrolled out of view. It follows
// its model index, so it becomes invalid when the item leaves the model.
class IconGridItemAccessible : public QAccessibleInterface
{
public:
    IconGridItemAccessible(IconGridView *view, const QModelIndex &index);

    int row() const { return m_index.row(); }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<IconGridView> m_view;
    QPersistentModelIndex m_index;
};
