#pragma once

#include "pane/PaneFileView.h"

#include <QPointer>

class ListViewController;

// The list view as a pane drives it.
class ListPaneFileView final : public PaneFileView
{
public:
    ListPaneFileView(ListViewController *view, ViewFocusGate *focusGate);

    ListViewController *view() const { return m_view; }

    ViewMode mode() const override { return ViewMode::list; }
    QWidget *widget() const override;
    void reloadItems() override;
    void refreshItems() override;
    void refreshTagDisplay() override;
    void cancelInlineRename() override;
    void beginInlineRename() override;
    void focus() override;
    void selectItems(const QList<QUrl> &urls, bool focus, bool animated) override;
    void selectItemAndBeginRename(const QUrl &url) override;
    bool trySelectItems(const QList<QUrl> &urls, bool animated, bool focus) override;
    void selectArchiveResult(const QUrl &url, bool animated, bool focus) override;
    void selectAll() override;
    std::optional<QRect> selectionAnchorRect(const QList<QUrl> &urls) const override;

private:
    QPointer<ListViewController> m_view;
};
