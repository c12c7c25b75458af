#pragma once

#include "pane/PaneFileView.h"

#include <QPointer>

class IconViewController;

// The icon view as a pane drives it.
class IconPaneFileView final : public PaneFileView
{
public:
    IconPaneFileView(IconViewController *view, ViewFocusGate *focusGate);

    IconViewController *view() const { return m_view; }

    ViewMode mode() const override { return ViewMode::icon; }
    QWidget *widget() const override;
    void reloadItems() override;
    void refreshItems() override;
    void refreshTagDisplay() override;
    void cancelInlineRename() override;
    void beginInlineRename() override;
    void focus() override;
    void selectItems(const QList<QUrl> &urls, bool focus, bool animated) override;
    void selectItemAndBeginRename(const QUrl &url) override;
    void selectArchiveResult(const QUrl &url, bool animated, bool focus) override;
    void selectAll() override;
    std::optional<QRect> selectionAnchorRect(const QList<QUrl> &urls) const override;

private:
    QPointer<IconViewController> m_view;
};
