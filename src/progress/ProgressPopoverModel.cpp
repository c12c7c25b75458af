#include "progress/ProgressPopoverModel.h"

#include "progress/OperationRowText.h"

namespace {

QUuid popoverEntryID(const FileOperationInfoPtr &info)
{
    return info->id;
}

template <typename Entry>
QUuid popoverEntryID(const Entry &entry)
{
    return entry.id;
}

} // namespace

void ProgressPopoverModel::reload(const QList<FileOperationInfoPtr> &operations,
                                  const QList<FileOperationResult> &results, const QList<FailedFileInfo> &failures)
{
    beginResetModel();
    m_operations = operations;
    m_results = results;
    m_failures = failures;
    QSet<QUuid> running;
    for (const FileOperationInfoPtr &info : operations)
        running.insert(info->id);
    m_cancellingIDs &= running;
    endResetModel();
}

void ProgressPopoverModel::operationsProgressed()
{
    if (m_operations.isEmpty())
        return;
    emit dataChanged(index(0), index(int(m_operations.size()) - 1));
}

void ProgressPopoverModel::markCancelling(const QUuid &operationID)
{
    for (int row = 0; row < m_operations.size(); ++row) {
        if (m_operations[row]->id == operationID) {
            m_cancellingIDs.insert(operationID);
            emit dataChanged(index(row), index(row));
        }
    }
}

int ProgressPopoverModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_operations.size() + m_results.size() + m_failures.size());
}

std::optional<ProgressPopoverModel::RowKind> ProgressPopoverModel::kind(int row) const
{
    if (!hasRow(row))
        return std::nullopt;
    if (row < m_operations.size())
        return RowKind::operation;
    if (row < m_operations.size() + m_results.size())
        return RowKind::result;
    return RowKind::failure;
}

const FileOperationInfo *ProgressPopoverModel::operationAt(int row) const
{
    return kind(row) == RowKind::operation ? m_operations[row].get() : nullptr;
}

const FileOperationResult *ProgressPopoverModel::resultAt(int row) const
{
    return kind(row) == RowKind::result ? &m_results[row - m_operations.size()] : nullptr;
}

const FailedFileInfo *ProgressPopoverModel::failureAt(int row) const
{
    return kind(row) == RowKind::failure ? &m_failures[row - m_operations.size() - m_results.size()] : nullptr;
}

QVariant ProgressPopoverModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const std::optional<RowKind> rowKind = kind(row);
    if (!rowKind)
        return {};
    switch (role) {
    case KindRole:
        return int(*rowKind);
    case IdRole:
        switch (*rowKind) {
        case RowKind::operation:
            return operationAt(row)->id;
        case RowKind::result:
            return resultAt(row)->id;
        case RowKind::failure:
            return failureAt(row)->id;
        }
        return {};
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        switch (*rowKind) {
        case RowKind::operation:
            return role == Qt::ToolTipRole ? QVariant() : QVariant(operationAt(row)->operationType);
        case RowKind::result:
            return resultAt(row)->localizedSummary();
        case RowKind::failure:
            return role == Qt::ToolTipRole ? QVariant(failureAt(row)->errorMessage)
                                            : QVariant(failedRowDescription(*failureAt(row)));
        }
        return {};
    default:
        return {};
    }
}

int ProgressPopoverModel::rowOfResult(const QUuid &id) const
{
    return rowOf({RowKind::result, id});
}

std::optional<ProgressPopoverModel::RowKey> ProgressPopoverModel::keyOf(int row) const
{
    const std::optional<RowKind> rowKind = kind(row);
    if (!rowKind)
        return std::nullopt;
    return RowKey{*rowKind, data(index(row), IdRole).toUuid()};
}

int ProgressPopoverModel::rowOf(const RowKey &key) const
{
    const auto find = [&id = key.id](const auto &list, qsizetype first) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (popoverEntryID(list[i]) == id)
                return int(first + i);
        return -1;
    };
    switch (key.kind) {
    case RowKind::operation:
        return find(m_operations, 0);
    case RowKind::result:
        return find(m_results, m_operations.size());
    case RowKind::failure:
        return find(m_failures, m_operations.size() + m_results.size());
    }
    return -1;
}
