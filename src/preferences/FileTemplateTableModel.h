#pragma once

#include "model/FileTemplate.h"

#include <QAbstractTableModel>
#include <QList>

// The file templates as a table of two columns: the name, and the extension written with its
// dot (an empty extension shows "."), the latter in the secondary text colour.
class FileTemplateTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { nameColumn, extensionColumn };
    static constexpr int columns = 2;

    using QAbstractTableModel::QAbstractTableModel;

    void setTemplates(const QList<FileTemplate> &templates);
    const QList<FileTemplate> &templates() const { return m_templates; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<FileTemplate> m_templates;
};
