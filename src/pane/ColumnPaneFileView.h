#pragma once

#include "pane/PaneFileView.h"

#include <QPointer>

class ColumnViewController;

// The column view as a pane drives it.
class ColumnPaneFileView final : public PaneFileView
{
public:
    ColumnPaneFileView(ColumnViewController *view, ViewFocusGate *focusGate);

    ColumnViewController *view() const { return m_view; }

    ViewMode mode() const override { return ViewMode::column; }
    QWidget *widget() const override;
    void reloadItems() override;
    void refreshItems() override;
    void refreshTagDisplay() override;
    void cancelInlineRename() override;
    void beginInlineRename() override;
    void focus() override;
    QList<QWidget *> keyboardControls() const override;
    void selectItems(const QList<QUrl> &urls, bool focus, bool animated) override;
    void selectItemAndBeginRename(const QUrl &url) override;
    void reportDrawnSelection() override;
    void selectArchiveResult(const QUrl &url, bool animated, bool focus) override;
    void clearSelectionForArchiveResult() override;
    void revealFolderThen(const QUrl &folder, std::function<void()> then) override;
    void selectItemsAndSyncColumns(const QList<QUrl> &urls, const PathKeySet &keys, bool focus) override;
    void performAfterListingsSettle(std::function<void()> then) override;
    void rebuildFromCurrentDirectory() override;
    void discardInlineTagEditing() override;
    void setInlinePreviewSuspendedForQuickLook(bool suspended) override;
    void selectAll() override;
    void removeDeletedItems(const QList<QUrl> &urls) override;
    std::optional<QRect> selectionAnchorRect(const QList<QUrl> &urls) const override;

private:
    QPointer<ColumnViewController> m_view;
};
