#pragma once

#include "progress/FailedFileInfo.h"
#include "progress/FileOperationInfo.h"
#include "progress/FileOperationResult.h"

#include <QAbstractListModel>
#include <QSet>
#include <optional>

// The rows of the progress popover: the running operations, then the finished results (newest
// first), then the failed items, as the tracker listed them at the last reload. The lists are
// copied only by reload(), a reset, so the view never shows rows the model no longer has.
class ProgressPopoverModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class RowKind { operation, result, failure };
    enum Role { KindRole = Qt::UserRole + 1, IdRole };

    using QAbstractListModel::QAbstractListModel;

    void reload(const QList<FileOperationInfoPtr> &operations, const QList<FileOperationResult> &results,
                const QList<FailedFileInfo> &failures);
    // The running rows' progress moved: repaints those rows only.
    void operationsProgressed();

    // Failed items whose retry is under way (their retry buttons are disabled).
    void setRetryingIDs(const QSet<QUuid> &ids) { m_retryingIDs = ids; }
    bool isRetrying(const QUuid &failureID) const { return m_retryingIDs.contains(failureID); }
    // Running operations whose cancel button was pressed.
    void markCancelling(const QUuid &operationID);
    bool isCancelling(const QUuid &operationID) const { return m_cancellingIDs.contains(operationID); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Whether row is one of the list's rows. Views ask about row -1 (the empty area below the
    // last row, a reset that left a persistent index invalid): no row, never the first list's.
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    // The kind of a row; none for a row the list does not have.
    std::optional<RowKind> kind(int row) const;
    qsizetype operationCount() const { return m_operations.size(); }
    qsizetype resultCount() const { return m_results.size(); }
    qsizetype failureCount() const { return m_failures.size(); }
    // The item of a row of that kind; null for any other row.
    const FileOperationInfo *operationAt(int row) const;
    const FileOperationResult *resultAt(int row) const;
    const FailedFileInfo *failureAt(int row) const;
    // The row of a result, or -1.
    int rowOfResult(const QUuid &id) const;
    // An entry of the list, whatever row it is on: a job's row and its result's row carry the
    // same id, the kind tells them apart.
    struct RowKey
    {
        RowKind kind;
        QUuid id;
    };
    // The entry on a row; none for a row the list does not have.
    std::optional<RowKey> keyOf(int row) const;
    // The row of an entry, or -1.
    int rowOf(const RowKey &key) const;

private:
    QList<FileOperationInfoPtr> m_operations;
    QList<FileOperationResult> m_results;
    QList<FailedFileInfo> m_failures;
    QSet<QUuid> m_retryingIDs;
    QSet<QUuid> m_cancellingIDs;
};
