#include "preferences/FileTemplateTableModel.h"

#include <QGuiApplication>
#include <QPalette>

void FileTemplateTableModel::setTemplates(const QList<FileTemplate> &templates)
{
    beginResetModel();
    m_templates = templates;
    endResetModel();
}

int FileTemplateTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_templates.size());
}

int FileTemplateTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant FileTemplateTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileTemplate &entry = m_templates.at(index.row());
    const bool isExtension = index.column() == extensionColumn;
    switch (role) {
    case Qt::DisplayRole:
        return isExtension ? QString(QLatin1Char('.') + entry.fileExtension) : entry.name;
    case Qt::ForegroundRole:
        // Read when painted, so a new appearance recolours the column.
        if (isExtension)
            return QGuiApplication::palette().color(QPalette::PlaceholderText);
        return {};
    default:
        return {};
    }
}
