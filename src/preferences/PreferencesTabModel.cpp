#include "preferences/PreferencesTabModel.h"

#include "platform/SymbolIcon.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The page's symbol in the list's text colours, so it reads on the highlight and in the dark.
QIcon symbol(PreferencesTab tab)
{
    constexpr int side = 16;
    const QString name = symbolName(tab);
    const QPalette palette = QGuiApplication::palette();
    const qreal ratio = qGuiApp->devicePixelRatio();
    QIcon icon;
    icon.addPixmap(SymbolIcon::tinted(name, side, palette.color(QPalette::Text), ratio), QIcon::Normal);
    icon.addPixmap(SymbolIcon::tinted(name, side, palette.color(QPalette::HighlightedText), ratio), QIcon::Selected);
    return icon;
}

} // namespace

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
        return symbol(*tab);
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
