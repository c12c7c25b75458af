#include "pane/PaneHeaderView.h"

PaneHeaderView::PaneHeaderView(QWidget *parent) : QWidget(parent)
{
}

void PaneHeaderView::updateFolderButton(const QUrl &folder, const std::optional<QString> &titleOverride)
{
    m_folder = folder;
    m_titleOverride = titleOverride;
}
