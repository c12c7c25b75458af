#include "preferences/ui/SidebarFavoritesSource.h"

#include "sidebar/FavoritesManager.h"

SidebarFavoritesSource::SidebarFavoritesSource(FavoritesManager *manager)
    : m_manager(manager ? *manager : FavoritesManager::shared())
{
}

QList<UserFavorite> SidebarFavoritesSource::loadFavorites() const
{
    QList<UserFavorite> favorites;
    for (const SidebarItemPtr &item : m_manager.loadFavorites()) {
        UserFavorite favorite{item->name, std::nullopt, item->icon};
        if (item->hasURL())
            favorite.url = item->url;
        favorites.append(favorite);
    }
    return favorites;
}

void SidebarFavoritesSource::addFavorite(const QUrl &url)
{
    m_manager.addFavorites(url);
}

void SidebarFavoritesSource::removeFavorite(const QUrl &url)
{
    m_manager.removeFavorite(url);
}

void SidebarFavoritesSource::moveFavorite(qint64 from, qint64 to)
{
    m_manager.moveFavorite(from, to);
}
