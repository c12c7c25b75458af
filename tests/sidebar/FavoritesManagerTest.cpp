#include "platform/BookmarkData.h"
#include "platform/FilePath.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SidebarNotification.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class FavoritesManagerTest : public testing::Test
{
protected:
    FavoritesManagerTest()
    {
        NotificationCenter::shared().addObserver(SidebarNotification::favoritesDidChange, &context,
                                                 [this](const Notification &) { ++posts; });
    }

    QUrl folder(const QString &name) { return QUrl::fromLocalFile(tree.folder(name)); }
    QStringList names() const
    {
        QStringList list;
        for (const SidebarItemPtr &item : favorites.loadFavorites())
            list.append(item->name);
        return list;
    }
    QByteArray stored() const { return defaults.dataForKey(favorites.favoritesKey); }
    void addAll(const QStringList &folders)
    {
        for (const QString &name : folders)
            favorites.addFavorites(folder(name));
    }
    QJsonObject entry(const QString &name, const QByteArray &bookmark) const
    {
        return {{"name", name}, {"bookmarkData", QString::fromLatin1(bookmark.toBase64())}};
    }

    TempTree tree;
    UserDefaults defaults{tree.path("defaults.plist")};
    FavoritesManager favorites{defaults};
    QObject context;
    int posts = 0;
};

TEST_F(FavoritesManagerTest, AddingStoresOneEntryPerFolderAndSkipsDuplicates)
{
    EXPECT_TRUE(favorites.loadFavorites().isEmpty());
    favorites.addFavorites(folder("Projects"));
    ASSERT_EQ(names(), QStringList{"Projects"});
    const QJsonArray array = QJsonDocument::fromJson(stored()).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject().value("name").toString(), "Projects");
    EXPECT_EQ(BookmarkData::resolve(QByteArray::fromBase64(array[0].toObject().value("bookmarkData").toString().toLatin1())),
              QFile::encodeName(tree.path("Projects")));
    EXPECT_EQ(posts, 1);

    const QByteArray before = stored();
    favorites.addFavorites(folder("Projects"));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(posts, 1);

    const SidebarItemPtr item = favorites.loadFavorites().first();
    EXPECT_EQ(item->type, SidebarItemType::folder);
    EXPECT_EQ(item->url, folder("Projects"));
    EXPECT_FALSE(item->systemItemID);
}

TEST_F(FavoritesManagerTest, PositionsClampToTheList)
{
    struct Case
    {
        std::optional<qint64> index;
        QStringList expected;
    };
    const QList<Case> cases = {
        {-3, {"New", "A", "B", "C"}},
        {0, {"New", "A", "B", "C"}},
        {2, {"A", "B", "New", "C"}},
        {99, {"A", "B", "C", "New"}},
        {std::nullopt, {"A", "B", "C", "New"}},
    };
    for (const Case &c : cases) {
        defaults.remove(favorites.favoritesKey);
        addAll({"A", "B", "C"});
        favorites.addFavorites(folder("New"), c.index);
        EXPECT_EQ(names(), c.expected) << (c.index ? *c.index : -1000);
    }
}

TEST_F(FavoritesManagerTest, MovingCountsTheDestinationWithoutTheMovedFavourite)
{
    struct Case
    {
        qint64 from;
        qint64 to;
        QStringList expected;
        bool writes;
    };
    const QList<Case> cases = {
        {0, 5, {"B", "C", "A"}, true},
        {0, 1, {"B", "A", "C"}, true},
        {2, 0, {"C", "A", "B"}, true},
        {1, 1, {"A", "B", "C"}, true},
        {3, 0, {"A", "B", "C"}, false},
    };
    for (const Case &c : cases) {
        defaults.remove(favorites.favoritesKey);
        addAll({"A", "B", "C"});
        const int postsBefore = posts;
        favorites.moveFavorite(c.from, c.to);
        EXPECT_EQ(names(), c.expected) << c.from << "->" << c.to;
        EXPECT_EQ(posts - postsBefore, c.writes ? 1 : 0) << c.from << "->" << c.to;
    }
}

TEST_F(FavoritesManagerTest, RemovingRewritesEvenWithoutAMatch)
{
    addAll({"A", "B"});
    favorites.removeFavorite(folder("Elsewhere"));
    EXPECT_EQ(names(), (QStringList{"A", "B"}));
    EXPECT_EQ(posts, 3);
    favorites.removeFavorite(folder("A"));
    EXPECT_EQ(names(), QStringList{"B"});
}

TEST_F(FavoritesManagerTest, TwoEntriesOfOneFolderAreRemovedTogether)
{
    const QByteArray bookmark = *BookmarkData::create(QFile::encodeName(tree.folder("Same")));
    defaults.setValue(favorites.favoritesKey,
                      QJsonDocument(QJsonArray{entry("One", bookmark), entry("Two", bookmark)}).toJson());
    EXPECT_EQ(names(), (QStringList{"One", "Two"}));
    favorites.removeFavorite(folder("Same"));
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(FavoritesManagerTest, RenamedFolderIsFollowedDeletedFolderIsHidden)
{
    addAll({"Old", "Doomed"});
    const QUrl third = folder("Third"); // made first: a folder made later may take the deleted one's inode
    ASSERT_TRUE(QDir().rename(tree.path("Old"), tree.path("Renamed")));
    ASSERT_TRUE(QDir(tree.path("Doomed")).removeRecursively());
    const QList<SidebarItemPtr> items = favorites.loadFavorites();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->name, "Old");
    EXPECT_EQ(items[0]->url, QUrl::fromLocalFile(tree.path("Renamed")));

    // A write renews the bookmark from where the folder is now and drops the deleted one.
    favorites.addFavorites(third);
    const QJsonArray array = QJsonDocument::fromJson(stored()).array();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(BookmarkData::read(QByteArray::fromBase64(array[0].toObject().value("bookmarkData").toString().toLatin1()))->path,
              QFile::encodeName(tree.path("Renamed")));
}

TEST_F(FavoritesManagerTest, UrlsDifferingByATrailingSlashAreDifferentFavourites)
{
    favorites.addFavorites(folder("A"));
    QUrl slashed = folder("A");
    slashed.setPath(slashed.path() + "/");
    favorites.addFavorites(slashed);
    EXPECT_EQ(favorites.loadFavorites().size(), 2);
}

TEST_F(FavoritesManagerTest, UndecodableValueIsKeptAsideBeforeTheNextWrite)
{
    struct Case
    {
        const char *what;
        QVariant value;
        QStringList shown;
    };
    const QByteArray good = *BookmarkData::create(QFile::encodeName(tree.folder("Good")));
    const QList<Case> cases = {
        {"not JSON", QByteArray("{oops"), {}},
        {"not an array", QByteArray("{\"name\":\"x\"}"), {}},
        {"a string, not data", QString("[]"), {}},
        {"one entry without its bookmark",
         QJsonDocument(QJsonArray{entry("Good", good), QJsonObject{{"name", "Bad"}}}).toJson(), {"Good"}},
        {"one entry whose bookmark is no record",
         QJsonDocument(QJsonArray{entry("Junk", "junk"), entry("Good", good)}).toJson(), {"Good"}},
    };
    for (const Case &c : cases) {
        defaults.remove(favorites.favoritesKey);
        defaults.remove(FavoritesManager::backupKey());
        defaults.setValue(favorites.favoritesKey, c.value);
        EXPECT_EQ(names(), c.shown) << c.what;
        EXPECT_FALSE(defaults.contains(FavoritesManager::backupKey())) << c.what; // reading keeps it as it is
        favorites.addFavorites(folder("Added"));
        EXPECT_EQ(defaults.object(FavoritesManager::backupKey()), c.value) << c.what;
        EXPECT_EQ(names(), c.shown + QStringList{"Added"}) << c.what;
    }
}

TEST_F(FavoritesManagerTest, EntryOnAnUnmountedVolumeIsCarriedThroughWritesInPlace)
{
    QByteArray absent;
    {
        ScratchVolume volume;
        REQUIRE_SCRATCH_VOLUME(volume);
        QDir().mkpath(volume.path("Share"));
        absent = *BookmarkData::create(QFile::encodeName(volume.path("Share")));
    }
    defaults.setValue(favorites.favoritesKey,
                      QJsonDocument(QJsonArray{entry("A", *BookmarkData::create(QFile::encodeName(tree.folder("A")))),
                                               entry("Away", absent),
                                               entry("B", *BookmarkData::create(QFile::encodeName(tree.folder("B"))))})
                          .toJson());
    EXPECT_EQ(names(), (QStringList{"A", "B"}));
    favorites.moveFavorite(1, 0);
    favorites.addFavorites(folder("C"));
    EXPECT_EQ(names(), (QStringList{"B", "A", "C"}));
    QStringList storedNames;
    for (const QJsonValue &value : QJsonDocument::fromJson(stored()).array())
        storedNames.append(value.toObject().value("name").toString());
    EXPECT_EQ(storedNames, (QStringList{"B", "A", "Away", "C"}));
    EXPECT_FALSE(defaults.contains(FavoritesManager::backupKey()));
}

} // namespace
