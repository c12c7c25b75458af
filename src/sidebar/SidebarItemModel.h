#pragma once

#include "sidebar/SidebarItem.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

// The sidebar's rows as an item model: the top-level headers and their children, by identity
// (an index's internal pointer is the row's SidebarItem). What a row's cell shows beyond its
// fields (a folder that is missing, the count badge of a workspace set) is worked out when the
// rows are installed, never while painting. Replacing one header's children keeps the other
// rows' indexes, selection and expansion. Main thread only.
class SidebarItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        ItemRole = Qt::UserRole + 1, // SidebarItem* (as quintptr)
        TypeRole,                    // int SidebarItemType
        IsMissingRole,               // bool: a folder row whose folder does not exist
        BadgeTextRole,               // QString: the set's count badge; invalid when no badge shows
        IsFavoritesHeaderRole,       // bool
    };

    explicit SidebarItemModel(QObject *parent = nullptr);

    // Whether workspace-set rows show their count badge (read by the owner at every build).
    void setShowsWorkspaceSetCount(bool shows) { m_showsSetCount = shows; }

    const QList<SidebarItemPtr> &items() const { return m_items; }
    void setItems(QList<SidebarItemPtr> items);
    // Replaces the children of a top-level or nested row in place.
    void replaceChildren(SidebarItem *parent, QList<SidebarItemPtr> children);
    // Rows of a removed or reordered tree stay alive while someone holds them.
    SidebarItemPtr sharedItem(const SidebarItem *item) const;

    SidebarItem *itemAt(const QModelIndex &index) const;
    QModelIndex indexOf(const SidebarItem *item) const;
    // The row's parent row; none for a top-level row or a row not in the tree.
    SidebarItem *parentOf(const SidebarItem *item) const;
    bool contains(const SidebarItem *item) const { return m_parents.contains(item); }

    // The count a set row's badge shows: its snapshot's workspaces, else the leading decimal
    // word of its detail, else 0.
    static int badgeCount(const SidebarItem &item);
    // A folder row with a URL whose file does not exist.
    static bool isMissingFolder(const SidebarItem &item);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

private:
    struct RowFacts
    {
        bool isMissing = false;
        QString badgeText;
        bool showsBadge = false;
    };
    void indexSubtree(const SidebarItemPtr &item, SidebarItem *parent);
    void forgetSubtree(const SidebarItem *item);
    int rowOf(const SidebarItem *item) const;

    QList<SidebarItemPtr> m_items;
    QHash<const SidebarItem *, SidebarItem *> m_parents;
    QHash<const SidebarItem *, SidebarItemPtr> m_shared;
    QHash<const SidebarItem *, RowFacts> m_facts;
    bool m_showsSetCount = true;
};
