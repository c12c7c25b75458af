#include "dropzone/OrphanListModel.h"

#include "dropzone/DropZoneManager.h"
#include "platform/FilePath.h"

#include <QFile>

OrphanListModel::OrphanListModel(QObject *parent) : QAbstractListModel(parent) {}

QList<OrphanedFileInfo> OrphanListModel::rowsFor(const DropZoneManager &dropZone, const QStringList &names)
{
    QList<OrphanedFileInfo> rows;
    for (const QString &name : names) {
        const std::optional<DropZoneManager::FileEntry> entry = dropZone.entryForFileName(name);
        if (entry && entry->originalPath)
            rows << OrphanedFileInfo{name, *entry->originalPath};
    }
    return rows;
}

void OrphanListModel::setOrphanedFiles(const QList<OrphanedFileInfo> &rows)
{
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int OrphanListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OrphanListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrphanedFileInfo &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.filename;
    case Qt::ToolTipRole:
    case OriginalPathRole:
        return row.originalPath;
    case FolderRole:
        return FilePath::displayText(FilePath::parent(QFile::encodeName(row.originalPath)));
    default:
        return {};
    }
}
