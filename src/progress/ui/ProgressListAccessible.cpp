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
    releaseItems();
}

void ProgressListAccessible::releaseItems() const
{
    const QList<QAccessible::Id> ids = m_items.values() + std::exchange(m_replaced, {});
    m_items.clear();
    for (QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

void ProgressListAccessible::watchModel() const
{
    QAbstractItemModel *model = view()->model();
    if (model == m_watchedModel)
        return;
    if (m_watchedModel)
        QObject::disconnect(m_watchedModel, nullptr, &m_modelWatch, nullptr);
    m_watchedModel = model;
    if (model)
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_modelWatch, [this] { releaseItems(); });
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
    watchModel();
    const QAbstractItemModel *model = view()->model();
    if (!model || row < 0 || row >= model->rowCount())
        return nullptr;
    const QPair<int, int> key(row, button);
    if (const auto found = m_items.constFind(key); found != m_items.constEnd()) {
        auto *known = static_cast<ProgressItemAccessible *>(QAccessible::accessibleInterface(*found));
        if (known && known->isValid() && known->row() == row)
            return known;
        // The row holds another entry now, or the button is gone: a new interface takes its
        // place, and the old one stays until the model resets.
        m_replaced.append(*found);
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
