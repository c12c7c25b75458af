#pragma once

#include "rename/SmartRenamePreview.h"

#include <QAbstractTableModel>
#include <memory>

// The rows of smart rename's preview, one per item in the given order: the name now (with the
// item's icon), the new name and, when there is one, the conflict or why the name is kept. A new
// outcome for the same preview updates the rows in place; the texts of a row are made when the
// row is shown, so a recomputation costs the same for 10 items as for the screenful of 10,000.
class SmartRenamePreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { originalColumn, targetColumn, conflictColumn, columnCount_ };
    enum Role {
        // The new name as rich text with its changed span marked (attributedTargetName).
        attributedTargetNameRole = Qt::UserRole + 1,
        hasChangesRole,
        hasConflictRole,
    };

    explicit SmartRenamePreviewModel(QObject *parent = nullptr);

    // The items shown, with no outcome yet (nothing changes). Replaces every row.
    void setPreview(std::shared_ptr<const SmartRenamePreview> preview);
    // The new names under the current rules, for the preview shown.
    void setOutcome(const SmartRenamePreview::Outcome &outcome);

    const SmartRenamePreview::Outcome &outcome() const { return m_outcome; }
    SmartRenamePreviewResult result(int row) const;
    SmartRenamePreviewResults results() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::shared_ptr<const SmartRenamePreview> m_preview;
    SmartRenamePreview::Outcome m_outcome;
};
