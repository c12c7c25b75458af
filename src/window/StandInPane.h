#pragma once

#include "views/FileViewControllerDelegate.h"
#include "window/WindowPane.h"

#include <QPointer>

class ListViewController;
class QFrame;

// A plain pane for the window until the full pane container is there: a list view on its own
// model, an active strip along its top, pane tabs kept as a list of snapshots, and the drop zone
// as a folder. It answers every call of WindowPane; it has no header, path bar or other views.
class StandInPane : public WindowPane, private FileViewControllerDelegate
{
    Q_OBJECT
public:
    explicit StandInPane(const QUrl &initialURL, QWidget *parent = nullptr);
    ~StandInPane() override;

    BrowserViewModel *viewModel() const override { return m_model; }
    void setOwner(WindowPaneOwner *owner, QObject *guard) override;

    bool isActivePane() const override { return m_isActive; }
    void setActivePane(bool active) override;
    void cancelInlineRename() override;
    void discardInlineTagEditing() override {}
    void focusFileView() override;

    bool isDropZoneMode() const override { return m_isDropZone; }
    void enterDropZoneMode() override;
    void exitDropZoneMode() override;
    void reloadContents() override;
    void scheduleSelection(const QList<QUrl> &urls) override;

    QString paneDragSourceID() const override { return m_dragSourceID; }
    QList<WorkspacePaneTabSnapshot> paneTabs() const override { return m_tabs; }
    std::optional<QString> activePaneTabID() const override { return m_activeTabID; }
    void syncActivePaneTabSnapshot() override;
    std::optional<WorkspacePaneTabSnapshot> removePaneTabForMove(const QString &tabID) override;
    bool insertMovedPaneTab(const WorkspacePaneTabSnapshot &tab, int index) override;
    void replacePaneTabs(const QList<WorkspacePaneTabSnapshot> &tabs, const std::optional<QString> &activeTabID) override;
    void clearDropZoneFromPaneTabs(const std::optional<QString> &keepTabID) override;

    ListViewController *listView() const { return m_listView; }

    static constexpr int maximumPaneTabs = 5;

private:
    // FileViewControllerDelegate
    void fileViewDidBecomeActive() override;
    void fileViewSelectionDidChange(const FileItemList &items) override;
    void openItem(const FileItemPtr &item) override;
    void navigateIntoItem(const FileItemPtr &item) override;
    void commitInlineRename(const FileItemPtr &item, const QString &newName) override;
    void toggleQuickLook() override {}
    std::unique_ptr<QMenu> makeItemContextMenu(const FileItemList &items, const QRect &anchorInWindow) override;

    void onLocationChanged();
    WorkspacePaneTabSnapshot makeTab() const;
    void showActiveTab();
    void attemptSelection(const QList<QUrl> &urls, int attempt);

    BrowserViewModel *m_model;
    ListViewController *m_listView;
    QFrame *m_indicator;
    WindowPaneOwner *m_owner = nullptr;
    QPointer<QObject> m_ownerGuard;
    bool m_isActive = false;
    bool m_isDropZone = false;
    QUrl m_urlBeforeDropZone;
    QString m_dragSourceID;
    QList<WorkspacePaneTabSnapshot> m_tabs;
    std::optional<QString> m_activeTabID;
};
