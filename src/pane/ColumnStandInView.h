#pragma once

#include "pane/PaneFileView.h"

#include <QPointer>

class QLabel;

// What a pane shows in column mode while no column view is built into the application: a plain
// notice over the pane. It lists and selects nothing.
class ColumnStandInView final : public PaneFileView
{
public:
    ColumnStandInView();

    ViewMode mode() const override { return ViewMode::column; }
    QWidget *widget() const override;
    void reloadItems() override {}
    void refreshTagDisplay() override {}
    void cancelInlineRename() override {}
    void beginInlineRename() override {}
    void focus() override {}
    void selectItems(const QList<QUrl> &, bool, bool) override {}
    void selectItemAndBeginRename(const QUrl &) override {}
    void selectArchiveResult(const QUrl &, bool) override {}

private:
    QPointer<QLabel> m_label;
};
