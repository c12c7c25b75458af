#include "fileops/TrashedItemList.h"

#include <gtest/gtest.h>

namespace {

TrashedItem itemOf(const QString &original, const QString &stored, TrashStorageKind storage, Trash::Identity identity)
{
    return TrashedItem{QUrl::fromLocalFile(original), QUrl::fromLocalFile(stored), storage, std::move(identity)};
}

// The compact list an undo step keeps gives back each item whole: the usual items whose record
// and Path value it does not keep, and the unusual ones it keeps in full; and the one field a
// step's record lists, read without making the items.
TEST(TrashedItemListTest, GivesBackEachItemWhole)
{
    const QString trash = QStringLiteral("/home/u/.local/share/Trash");
    QList<TrashedItem> items;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("file-%1.txt").arg(i);
        items << itemOf(QStringLiteral("/home/u/many/") + name, trash + QStringLiteral("/files/") + name,
                        TrashStorageKind::systemTrash,
                        {2049, ino_t(1000 + i), (trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")).toUtf8(),
                         (QStringLiteral("/home/u/many/") + name).toUtf8(), true, "2026-12-16T01:13:24"});
    }
    // A name taken in the Trash, a volume's Trash recording a relative percent-encoded Path, an
    // inode that is not stable, another device and a later time.
    items << itemOf(QStringLiteral("/media/stick/dir/caf\u00e9 1.txt"), QStringLiteral("/media/stick/.Trash-1000/files/caf\u00e9 1.2.txt"),
                    TrashStorageKind::systemTrash,
                    {77, 5, "/media/stick/.Trash-1000/info/caf\xc3\xa9 1.2.txt.trashinfo", "dir/caf%C3%A9%201.txt", false,
                     "2026-12-16T01:13:25"});
    items << itemOf(QStringLiteral("/net/share/x"), QStringLiteral("/home/u/.cache/stash/1/x"), TrashStorageKind::undoStash, {});
    // An item an Undo put back: known by its device, inode and birth time.
    items << itemOf(QStringLiteral("/home/u/many/back"), trash + QStringLiteral("/files/back"), TrashStorageKind::systemTrash,
                    {2049, 12, {}, {}, true, {}, 1797406106, 123456789});
    items << itemOf(QStringLiteral("/home/u/many/odd"), trash + QStringLiteral("/files/odd"), TrashStorageKind::systemTrash,
                    {2049, 9, "/elsewhere/odd.trashinfo", "/home/u/many/other", true, "2026-12-16T01:13:24"});

    const TrashedItemList list(items);
    EXPECT_EQ(list.size(), items.size());
    EXPECT_EQ(list.items(), items);
    QList<QUrl> originals, stored;
    for (const TrashedItem &item : items) {
        originals << item.original;
        stored << item.stored;
    }
    EXPECT_EQ(list.originalURLs(), originals);
    EXPECT_EQ(list.storedURLs(), stored);
    EXPECT_TRUE(TrashedItemList().items().isEmpty());
}

} // namespace
