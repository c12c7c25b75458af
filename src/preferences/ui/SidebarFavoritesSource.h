#pragma once

#include "preferences/UserFavoritesSource.h"

class FavoritesManager;

// The preferences' view of the sidebar's favourites store: the same "userFavorites" list the
// window sidebars show, so an edit on the Sidebar page reaches every sidebar and back.
class SidebarFavoritesSource : public UserFavoritesSource
{
public:
    // manager: none means the shared one. Not owned.
    explicit SidebarFavoritesSource(FavoritesManager *manager = nullptr);

    QList<UserFavorite> loadFavorites() const override;
    void addFavorite(const QUrl &url) override;
    void removeFavorite(const QUrl &url) override;
    void moveFavorite(qint64 from, qint64 to) override;

private:
    FavoritesManager &m_manager;
};
