#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// One of the user's favourite folders as the preference pages show it.
struct UserFavorite
{
    QString name;
    std::optional<QUrl> url; // none for a favourite whose folder cannot be named
    QIcon icon;              // null: the pages show a folder symbol
};

// The keeper of the user's favourite folders, as the preferences use it. The widget layer
// answers with the sidebar's favourites store; there is no second store of favourites.
class UserFavoritesSource
{
public:
    // Posted (by the favourites store) after every change of the favourites.
    static inline const QString didChangeNotification = QStringLiteral("favoritesDidChange");

    virtual ~UserFavoritesSource() = default;

    // The favourites in stored order; their positions are the rows of the favourites table.
    virtual QList<UserFavorite> loadFavorites() const = 0;
    // Appends the folder unless it is a favourite already.
    virtual void addFavorite(const QUrl &url) = 0;
    virtual void removeFavorite(const QUrl &url) = 0;
    // to counts positions after the favourite at from has been taken out.
    virtual void moveFavorite(qint64 from, qint64 to) = 0;
};
