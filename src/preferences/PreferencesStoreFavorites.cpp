// The user's favourite folders, as the Sidebar page edits them.
#include "preferences/PreferencesStore.h"

#include "platform/L10n.h"
#include "preferences/FolderChooser.h"

void PreferencesStore::addUserFavorite()
{
    if (!m_favorites || !m_folderChooser)
        return;
    const auto url = m_folderChooser->chooseFolder(L10n::text(QStringLiteral("prefs.favoriteFolder.selectToAdd")));
    if (!url)
        return;
    m_favorites->addFavorite(*url);
    reload();
    const QList<UserFavorite> favorites = m_favorites->loadFavorites();
    for (int i = 0; i < favorites.size(); ++i) {
        if (favorites.at(i).url == *url) {
            setSelectedUserFavoriteIndex(i);
            return;
        }
    }
}

void PreferencesStore::removeSelectedUserFavorite()
{
    const std::optional<int> index = m_selectedUserFavoriteIndex;
    if (!m_favorites || !index || *index < 0)
        return;
    const QList<UserFavorite> favorites = m_favorites->loadFavorites();
    if (*index >= favorites.size() || !favorites.at(*index).url)
        return;
    m_favorites->removeFavorite(*favorites.at(*index).url);
    reload();
    if (m_userFavoriteNames.isEmpty())
        setSelectedUserFavoriteIndex(std::nullopt);
    else
        setSelectedUserFavoriteIndex(qMin(*index, int(m_userFavoriteNames.size() - 1)));
}

void PreferencesStore::moveUserFavorite(int sourceRow, int dropRow)
{
    if (!m_favorites)
        return;
    // The favourites store counts the destination without the moved favourite.
    m_favorites->moveFavorite(sourceRow, dropRow > sourceRow ? dropRow - 1 : dropRow);
    reload();
}
