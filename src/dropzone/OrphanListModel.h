#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

class DropZoneManager;

// One staged item whose folder of origin is gone.
struct OrphanedFileInfo
{
    QString filename;     // its name in the drop zone, the key of its entry
    QString originalPath; // where it came from: folder and name

    bool operator==(const OrphanedFileInfo &) const = default;
};

// The rows of the orphan warning: one per orphaned item, its name as the display text.
class OrphanListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        OriginalPathRole = Qt::UserRole + 1, // the recorded path
        FolderRole,                          // the folder part of it, as shown struck through
    };

    explicit OrphanListModel(QObject *parent = nullptr);

    // The rows for names, in their order: each name whose entry has an origin.
    static QList<OrphanedFileInfo> rowsFor(const DropZoneManager &dropZone, const QStringList &names);

    const QList<OrphanedFileInfo> &orphanedFiles() const { return m_rows; }
    void setOrphanedFiles(const QList<OrphanedFileInfo> &rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<OrphanedFileInfo> m_rows;
};
