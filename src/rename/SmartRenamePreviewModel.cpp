#include "rename/SmartRenamePreviewModel.h"

#include "platform/L10n.h"

#include <QBrush>
#include <QColor>

SmartRenamePreviewModel::SmartRenamePreviewModel(QObject *parent) : QAbstractTableModel(parent) {}

void SmartRenamePreviewModel::setPreview(std::shared_ptr<const SmartRenamePreview> preview)
{
    beginResetModel();
    m_preview = std::move(preview);
    m_outcome = m_preview ? m_preview->unchangedOutcome() : SmartRenamePreview::Outcome{};
    endResetModel();
}

void SmartRenamePreviewModel::setOutcome(const SmartRenamePreview::Outcome &outcome)
{
    if (!m_preview || outcome.targetNames.size() != m_preview->count())
        return;
    m_outcome = outcome;
    if (rowCount() > 0)
        emit dataChanged(index(0, targetColumn), index(rowCount() - 1, conflictColumn));
}

SmartRenamePreviewResult SmartRenamePreviewModel::result(int row) const
{
    return m_preview->result(m_outcome, row);
}

SmartRenamePreviewResults SmartRenamePreviewModel::results() const
{
    return m_preview ? m_preview->results(m_outcome) : SmartRenamePreviewResults{};
}

int SmartRenamePreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_preview ? 0 : int(m_preview->count());
}

int SmartRenamePreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SmartRenamePreviewModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const SmartRenameSourceItem &source = m_preview->items().at(row);
    const bool changes = m_outcome.changes.at(row);
    const std::optional<SmartRenameConflict> &conflict = m_outcome.conflicts.at(row);
    switch (role) {
    case attributedTargetNameRole:
        return m_preview->attributedTargetName(m_outcome, row);
    case hasChangesRole:
        return changes;
    case hasConflictRole:
        return conflict.has_value();
    default:
        break;
    }
    const bool shown = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    switch (index.column()) {
    case originalColumn:
        if (shown)
            return source.originalName;
        if (role == Qt::DecorationRole)
            return source.icon;
        break;
    case targetColumn:
        if (shown)
            return changes ? QString::fromUtf8(m_outcome.targetNames.at(row)) : source.originalName;
        break;
    case conflictColumn:
        if (shown && conflict)
            return smartRenameConflictText(*conflict);
        if (shown && !m_preview->isNameText(row))
            return L10n::text(QStringLiteral("smartRename.nameKept"));
        // A red that reads on light and dark rows alike.
        if (role == Qt::ForegroundRole && conflict)
            return QBrush(QColor(0xE5, 0x48, 0x3B));
        break;
    default:
        break;
    }
    return {};
}

QVariant SmartRenamePreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case originalColumn:
        return L10n::text(QStringLiteral("smartRename.column.original"));
    case targetColumn:
        return L10n::text(QStringLiteral("smartRename.column.newName"));
    case conflictColumn:
        return L10n::text(QStringLiteral("smartRename.column.conflict"));
    default:
        return {};
    }
}

Qt::ItemFlags SmartRenamePreviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
