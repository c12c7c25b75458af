#include "preferences/PreferencesTabModel.h"

#include "platform/SymbolIcon.h"

int PreferencesTabModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(allPreferencesTabs().size());
}

QVariant PreferencesTabModel::data(const QModelIndex &index, int role) const
{
    const auto tab = index.isValid() ? tabAt(index.row()) : std::nullopt;
    if (!tab)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return title(*tab);
    case Qt::DecorationRole:
        return SymbolIcon::named(symbolName(*tab));
    case Qt::UserRole:
        return rawValue(*tab);
    default:
        return {};
    }
}

std::optional<PreferencesTab> PreferencesTabModel::tabAt(int row)
{
    const QList<PreferencesTab> tabs = allPreferencesTabs();
    if (row < 0 || row >= tabs.size())
        return std::nullopt;
    return tabs.at(row);
}

int PreferencesTabModel::rowOf(PreferencesTab tab)
{
    return int(allPreferencesTabs().indexOf(tab));
}
