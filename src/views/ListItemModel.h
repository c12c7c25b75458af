#pragma once

#include "browser/FileItem.h"
#include "browser/RefreshedRows.h"
#include "views/ListColumns.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QStringList>
#include <memory>
#include <unordered_map>

// The outline of the list view: the pane's items as the top level, and below every open folder
// the children the pane's model gave for it. It holds a snapshot that the list view controller
// replaces on every reload and extends when a folder opens or its children arrive, so the rows
// Qt sees never change behind its back. Only open folders have a node of their own, which keeps
// a listing of 100,000 entries at one pointer per row.
//
// data() reads only what the items already hold: it never touches the file system.
// Main thread only.
class ListItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ListItemModel(QObject *parent = nullptr);
    ~ListItemModel() override;

    // The rows of the top level; forgets every open folder (a model reset).
    void setItems(const FileItemList &items);
    // The same top-level entries with some read anew (and perhaps in a new order): the changed
    // rows are announced as changed, a new order as one layout change; open folders keep their
    // rows, and selection, expansion and an open editor stay with their items. False, with
    // nothing changed, when items are not the entries shown, or when an open folder's new item
    // comes without its children (the folder changed on disk: its rows are read again).
    bool refreshItems(const FileItemList &items);
    // A newer listing of the same top level in which entries only left or came (see
    // ListingRowChanges): those rows are removed and inserted in place and the rest refreshed, so
    // open folders, selection, the current row and an open editor stay with their items. False,
    // with nothing changed, for any other listing, or one scattered over so many runs of rows
    // that a reset costs less.
    bool updateItems(const FileItemList &items);
    const FileItemList &topLevelItems() const;

    // While on, no row has or can have children (search results are flat).
    void setSearchMode(bool searchMode);
    bool isSearchMode() const { return m_searchMode; }

    // Adds or removes the Location column (model column 4).
    void setLocationColumnShown(bool shown);
    bool isLocationColumnShown() const { return m_locationShown; }

    // The item of a row, null for an invalid index (or one out of range).
    FileItemPtr itemAt(const QModelIndex &index) const;
    // Whether the row is a folder (or an alias to one) that can open in place.
    bool isExpandable(const QModelIndex &index) const;

    // Opening and closing folders. openFolder makes the row a parent showing children;
    // setChildren replaces the rows shown below an open folder (found by its item).
    void openFolder(const QModelIndex &index, const FileItemList &children);
    bool setChildren(const FileItem *folder, const FileItemList &children);
    void closeFolder(const QModelIndex &index);
    bool isOpen(const QModelIndex &index) const;
    bool hasOpenFolders() const { return !m_openNodes.isEmpty(); }
    // The row of an open folder's item, invalid when it is not open.
    QModelIndex indexOfOpenFolder(const FileItem *folder) const;

    // Repaints rows (all columns) without changing them.
    void refreshRows(const QModelIndexList &rows);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Drops: the view's controller carries them out, the model only admits them.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;

    // The texts of the text columns.
    static QString dateText(const FileItem &item);
    static QString sizeText(const FileItem &item);
    static QString locationText(const FileItem &item);

private:
    struct Node
    {
        Node *parent = nullptr;
        int row = -1; // in parent
        FileItemPtr item;
        FileItemList children;
        std::unordered_map<int, std::unique_ptr<Node>> open; // rows of children that are open
    };

    Node *parentNodeOf(const QModelIndex &index) const; // the node the index's row belongs to
    Node *nodeOf(const QModelIndex &index) const;       // the index's own node, when open
    void forget(Node &node);
    void removeTopLevelRows(int first, int last);
    void insertTopLevelRows(int first, const FileItemList &items);
    // Open folders below row first move by delta rows; those in [first, last] are forgotten.
    void shiftOpenRows(int first, int last, int delta);
    void reorderTopLevel(const FileItemList &items, const QList<int> &newRowOfOldRow);
    // An open folder's node follows its entry read anew.
    void adoptItem(Node &node, const FileItemPtr &item);

    std::unique_ptr<Node> m_root;
    QHash<const FileItem *, Node *> m_openNodes;
    QStringList m_titles; // looked up once
    bool m_searchMode = false;
    bool m_locationShown = false;
};
