#include "preferences/ui/FileTemplateTable.h"

#include "preferences/FileTemplateTableModel.h"
#include "preferences/ui/BoundRowSelection.h"

#include <QHeaderView>

FileTemplateTable::FileTemplateTable(QWidget *parent)
    : QTableView(parent),
      m_model(new FileTemplateTableModel(this))
{
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    setColumnWidth(FileTemplateTableModel::nameColumn, 220);
    setColumnWidth(FileTemplateTableModel::extensionColumn, 120);
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    m_selection = new BoundRowSelection(this);
}

void FileTemplateTable::update(const QList<FileTemplate> &templates, std::optional<int> selectedIndex,
                               SelectionAction onSelect)
{
    m_model->setTemplates(templates);
    m_selection->update(selectedIndex, std::move(onSelect));
}
