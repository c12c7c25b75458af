#include "views/IconGridAccessible.h"

#include "platform/L10n.h"
#include "views/IconGridItemAccessible.h"
#include "views/IconGridView.h"

#include <QAccessible>

namespace {
QAccessibleInterface *iconGridFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("IconGridView"))
        return nullptr;
    auto *view = qobject_cast<IconGridView *>(object);
    return view ? new IconGridAccessible(view) : nullptr;
}
} // namespace

IconGridAccessible::IconGridAccessible(IconGridView *view)
    : QAccessibleWidget(view, QAccessible::List, L10n::text(QStringLiteral("paneMode.icon")))
{
}

IconGridAccessible::~IconGridAccessible()
{
    for (QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

void IconGridAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(iconGridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

IconGridView *IconGridAccessible::view() const
{
    return static_cast<IconGridView *>(widget());
}

int IconGridAccessible::childCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->rowCount() : 0;
}

QAccessibleInterface *IconGridAccessible::child(int index) const
{
    const QAbstractItemModel *model = view()->model();
    if (!model || index < 0 || index >= model->rowCount())
        return nullptr;
    const QModelIndex modelIndex = model->index(index, 0);
    if (const auto found = m_items.constFind(index); found != m_items.constEnd()) {
        auto *item = static_cast<IconGridItemAccessible *>(QAccessible::accessibleInterface(*found));
        if (item && item->isValid() && item->row() == index)
            return item;
        // The row holds another item now (rows were inserted, removed or sorted).
        QAccessible::deleteAccessibleInterface(*found);
        m_items.erase(found);
    }
    auto *item = new IconGridItemAccessible(view(), modelIndex);
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int IconGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    const auto *item = static_cast<const IconGridItemAccessible *>(child);
    return item->isValid() ? item->row() : -1;
}

QAccessibleInterface *IconGridAccessible::childAt(int x, int y) const
{
    const QPoint point = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(point);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *IconGridAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}
