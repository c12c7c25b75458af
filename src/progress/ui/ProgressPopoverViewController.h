#pragma once

#include "progress/FailedFileInfo.h"
#include "progress/OperationRelatedTarget.h"
#include "progress/ProgressPopoverModel.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class Clock;
class FileOperationProgressTracker;
class ProgressCancelKeyButton;
class ProgressRowDelegate;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QVariantAnimation;
struct FileOperationInfo;
struct FileOperationResult;

// The content of the progress popover: one list of the running operations, the finished results
// and the failed items, with a header that counts them, Clear Errors, cancel, retry and dismiss;
// below it the details of the selected result or failed item and a chooser of its related
// folders. Built anew for every opening of the popover. Main thread only.
class ProgressPopoverViewController : public QWidget
{
    Q_OBJECT
public:
    using RetryFunction = std::function<void(const FailedFileInfo &, std::function<void(bool)>)>;

    struct Services
    {
        FileOperationProgressTracker *tracker;
        RetryFunction retry;
        Clock *clock;
        // The desktop asks for no animations.
        std::function<bool()> reduceMotion;

        // The process's tracker, clock and desktop setting; no retry (the window that shows the
        // popover gives it the file operations' retry, which lie above the progress subsystem).
        static Services standard();
    };

    static constexpr int popoverWidth = 400;
    static constexpr int collapsedHeight = 210;
    static constexpr int detailsHeight = 110;
    static constexpr int relatedHeight = 24;

    explicit ProgressPopoverViewController(Services services = Services::standard(), QWidget *parent = nullptr);
    ~ProgressPopoverViewController() override;

    // Opens a related folder (in the window's active pane); false when it could not.
    std::function<bool(const OperationRelatedTarget &)> openRelatedTarget;

    // Gives the list the keys (the popover has just opened), when it shows.
    void takeKeys();
    // Shows a finished operation's details and selects its row; says so when it is gone.
    void focusResult(const QUuid &resultID);
    void showResultUnavailable();
    // The window found this related folder missing: its notice joins the details.
    void setRelatedTargetUnavailable(const std::optional<OperationRelatedTarget> &target);
    void appendFolderUnavailableNotice();
    void updateLayoutAnimated();

    QSize sizeHint() const override { return m_preferredSize; }
    QSize preferredSize() const { return m_preferredSize; }

    // Parts, for the window and for tests.
    QLabel *headerLabel() const { return m_headerLabel; }
    QToolButton *clearErrorsButton() const { return m_clearErrorsButton; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    QListView *listView() const { return m_listView; }
    ProgressCancelKeyButton *cancelKeyButton() const { return m_cancelKeyButton; }
    QPlainTextEdit *detailsView() const { return m_detailsView; }
    QToolButton *relatedTargetsButton() const { return m_relatedTargetsButton; }
    ProgressPopoverModel *model() const { return m_model; }
    ProgressRowDelegate *rowDelegate() const { return m_delegate; }
    std::optional<QUuid> focusedResultID() const { return m_focusedResultID; }
    std::optional<QUuid> focusedFailureID() const { return m_focusedFailureID; }
    bool isRetrying(const QUuid &failureID) const { return m_retryingIDs.contains(failureID); }
    bool isDetailsExpanded() const { return m_detailsExpanded; }
    bool isRelatedExpanded() const { return m_relatedExpanded; }
    bool isLayoutAnimating() const;

    void clearErrors();
    void retryFailedFile(const QUuid &failureID);

signals:
    // The table reloaded from the tracker's lists.
    void tableReloaded();
    // A change of the details area finished (animation included).
    void layoutSettled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct LayoutValues
    {
        double details = 0;
        double tableBottom = 0;
        double related = 0;
        double relatedBottom = 0;
        double height = collapsedHeight;
    };

    // Where the list's keys are: the selected entry and the current one (with its row).
    struct ListPlace
    {
        std::optional<ProgressPopoverModel::RowKey> selected;
        std::optional<ProgressPopoverModel::RowKey> current;
        int currentRow = -1;
    };

    void buildViews();
    void setupObservers();
    void refreshContent();
    void scheduleTableReload();
    void reloadTable();
    ListPlace listPlace() const;
    void restoreListPlace(const ListPlace &place);
    // Makes row the list's current one; quietly when it holds the entry that was current before.
    void setListCurrent(int row, QItemSelectionModel::SelectionFlags flags,
                        const std::optional<ProgressPopoverModel::RowKey> &before);
    void selectionChanged();
    // The row the keys act on: the selected one, else the current one.
    QModelIndex keyRow() const;
    // Puts the keyboard's cancel button over the ⓧ of the key row when it runs, or hides it.
    void placeCancelKeyButton();
    void cancelSelectedOperation();
    void showResultDetails(const QUuid &resultID);
    void showFailureDetails(const FailedFileInfo &failure);
    void configureRelatedTargets(const QList<OperationRelatedTarget> &targets);
    void relatedTargetChosen(int index);
    void clearDetails();
    void applyLayout(const LayoutValues &values);
    void placeViews();
    const FileOperationResult *visibleResult(const QUuid &id) const;
    QString detailsText() const;
    void setDetailsText(const QString &text);

    Services m_services;
    QLabel *m_headerLabel = nullptr;
    QToolButton *m_clearErrorsButton = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QListView *m_listView = nullptr;
    ProgressCancelKeyButton *m_cancelKeyButton = nullptr;
    QPlainTextEdit *m_detailsView = nullptr;
    QToolButton *m_relatedTargetsButton = nullptr;
    QMenu *m_relatedMenu = nullptr;
    ProgressPopoverModel *m_model = nullptr;
    ProgressRowDelegate *m_delegate = nullptr;
    QVariantAnimation *m_animation = nullptr;

    QList<std::shared_ptr<FileOperationInfo>> m_visibleOperations;
    QList<FailedFileInfo> m_visibleFailedFiles;
    QList<FileOperationResult> m_visibleResults;
    QList<OperationRelatedTarget> m_relatedTargets;
    // What the details view shows, kept as text.
    QString m_detailsText;

    LayoutValues m_layout;
    QSize m_preferredSize{popoverWidth, collapsedHeight};
    bool m_detailsExpanded = false;
    bool m_relatedExpanded = false;
    qint64 m_layoutGeneration = 0;
    bool m_isReloadingTable = false;
    bool m_isReloadScheduled = false;
    std::optional<OperationRelatedTarget> m_relatedTargetUnavailable;
    std::optional<QUuid> m_focusedResultID;
    std::optional<QUuid> m_focusedFailureID;
    bool m_displayingUnavailableResult = false;
    QSet<QUuid> m_retryingIDs;
    bool m_hasIndeterminateRow = false;
    class QTimer *m_busyTimer = nullptr;
};
