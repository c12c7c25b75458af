#pragma once

#include "model/FileTemplate.h"

#include <QTableView>
#include <functional>
#include <optional>

class BoundRowSelection;
class FileTemplateTableModel;

// The table of file templates. It owns no data: update() hands it the list and the selected
// index, and a row the user selects reaches the selection action one turn of the main queue
// later (see BoundRowSelection).
class FileTemplateTable : public QTableView
{
    Q_OBJECT
public:
    using SelectionAction = std::function<void(std::optional<int>)>;

    explicit FileTemplateTable(QWidget *parent = nullptr);

    void update(const QList<FileTemplate> &templates, std::optional<int> selectedIndex, SelectionAction onSelect);

    FileTemplateTableModel *templateModel() const { return m_model; }

private:
    FileTemplateTableModel *m_model;
    BoundRowSelection *m_selection;
};
