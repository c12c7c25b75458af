#pragma once

#include "preferences/PreferencesTab.h"

#include <QAbstractListModel>

// The rows of the Preferences navigation list: one per page, in page order, each with its
// localised title and symbol.
class PreferencesTabModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static std::optional<PreferencesTab> tabAt(int row);
    static int rowOf(PreferencesTab tab);
};
