#pragma once

#include "dropzone/OrphanListModel.h"
#include "dropzone/ui/OriginalLocationChooser.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class DropZoneManager;
class OrphanRowDelegate;
class QLabel;
class QListView;

// The content of the warning triangle's popover: how many staged items have lost the folder
// they came from, a short explanation, and one row per item (name, the vanished folder struck
// through, a button to choose the folder it belongs in now). Re-pointing a row updates the drop
// zone's record, drops the row when its new folder exists and tells the owner (onRespecify),
// which reloads the pane. It shows the rows it is given at once and the drop zone's own answer
// when reloadOrphanedFiles has looked again, off the main thread. 320 × 220 px.
class DropZoneWarningPopoverViewController : public QWidget
{
    Q_OBJECT
public:
    // dropZone must outlive the controller. chooser none: the folder dialog.
    DropZoneWarningPopoverViewController(DropZoneManager &dropZone, const QList<OrphanedFileInfo> &orphanedFiles,
                                         OriginalLocationChooser::Chooser chooser = {}, QWidget *parent = nullptr);

    // Runs after every successful re-pointing.
    std::function<void()> onRespecify;

    const QList<OrphanedFileInfo> &orphanedFiles() const;
    void updateOrphanedFiles(const QList<OrphanedFileInfo> &orphanedFiles);
    void updateHeaderLabel();
    // Asks for the folder of a row's item and re-points it; a row out of range does nothing.
    void respecifyOriginalLocation(int row);
    // The rows of the names last found, then, when a worker has looked, those of now.
    void reloadOrphanedFiles();

    QLabel *headerLabel() const { return m_headerLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    QListView *tableView() const { return m_tableView; }
    OrphanListModel *model() const { return m_model; }
    OrphanRowDelegate *rowDelegate() const { return m_delegate; }
    QSize sizeHint() const override { return {320, 220}; }

private:
    DropZoneManager &m_dropZone;
    OriginalLocationChooser::Chooser m_chooser;
    OrphanListModel *m_model = nullptr;
    OrphanRowDelegate *m_delegate = nullptr;
    QLabel *m_headerLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QListView *m_tableView = nullptr;
    int m_reloadGeneration = 0;
};
