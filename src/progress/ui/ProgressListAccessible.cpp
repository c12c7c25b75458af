#include "progress/ui/ProgressListAccessible.h"

#include "progress/ui/ProgressItemAccessible.h"

#include <QAccessible>
#include <QListView>

namespace {
QAccessibleInterface *progressListFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QListView") || !object
        || object->objectName() != QLatin1String(ProgressListAccessible::listObjectName))
        return nullptr;
    auto *view = qobject_cast<QListView *>(object);
    return view ? new ProgressListAccessible(view) : nullptr;
}
} // namespace

ProgressListAccessible::ProgressListAccessible(QListView *view)
    : QAccessibleWidget(view, QAccessible::List)
{
}

ProgressListAccessible::~ProgressListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

void ProgressListAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(progressListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QListView *ProgressListAccessible::view() const
{
    return static_cast<QListView *>(widget());
}

int ProgressListAccessible::childCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->rowCount() : 0;
}

QAccessibleInterface *ProgressListAccessible::child(int index) const
{
    return item(index, -1);
}

QAccessibleInterface *ProgressListAccessible::item(int row, int button) const
{
    const QAbstractItemModel *model = view()->model();
    if (!model || row < 0 || row >= model->rowCount())
        return nullptr;
    const QPair<int, int> key(row, button);
    if (const auto found = m_items.constFind(key); found != m_items.constEnd()) {
        auto *known = static_cast<ProgressItemAccessible *>(QAccessible::accessibleInterface(*found));
        if (known && known->isValid() && known->row() == row)
            return known;
        // The row holds another entry now, or the button is gone.
        QAccessible::deleteAccessibleInterface(*found);
        m_items.erase(found);
    }
    auto *made = new ProgressItemAccessible(view(), model->index(row, 0), button);
    if (!made->isValid()) {
        delete made;
        return nullptr;
    }
    m_items.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

int ProgressListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    return static_cast<const ProgressItemAccessible *>(child)->row();
}

QAccessibleInterface *ProgressListAccessible::childAt(int x, int y) const
{
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}
