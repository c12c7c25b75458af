// Every operation that takes a URL acts on exactly the item the URL names, whatever bytes its
// name holds: "x\xff" (not UTF-8), "x%FF" (the percent-encoded form of the same byte) and
// "x\uFFFD" (what a text conversion turns "\xff" into) sit side by side, once in a folder with
// a plain name and once in a folder whose own name is not UTF-8 (Latin-1 "caf\xe9").
// Lives among the widget tests because icons need a GUI application.
#include "fileops/ManagerFixture.h"

#include "browser/FileItem.h"
#include "browser/FileItemThumbnails.h"
#include "browser/SearchManager.h"
#include "fileops/DropImportFilePromises.h"
#include "fileops/DropImportPasteboard.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "support/OutsideTool.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"

#include <QFile>
#include <QMap>
#include <QMimeData>
#include <QStandardPaths>
#include <QThreadPool>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QByteArray kInvalidByte("x\xff");
const QByteArray kPercent("x%FF");
const QByteArray kReplacement("x\xef\xbf\xbd");
const QList<QByteArray> kNames{kInvalidByte, kPercent, kReplacement};

// Distinct words (for the content search) and distinct sizes (for the byte count).
QByteArray contentsOf(const QByteArray &name)
{
    if (name == kInvalidByte)
        return "kiwi";
    if (name == kPercent)
        return "mango mango";
    return "papaya papaya papaya";
}

QString wordOf(const QByteArray &name)
{
    return QString::fromLatin1(contentsOf(name).split(' ').first());
}

void writeFile(const QByteArray &path, const QByteArray &contents)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toPercentEncoding("/").constData();
    ASSERT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
    ::close(fd);
}

QByteArray readFile(const QByteArray &path)
{
    QByteArray contents;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        contents.append(buffer, n);
    ::close(fd);
    return contents;
}

bool hasTagAttribute(const QByteArray &path)
{
    return ::lgetxattr(path.constData(), TagAttribute::name.toUtf8().constData(), nullptr, 0) >= 0;
}

// What a folder holds, entry by entry: a file's contents (with a mark when it carries tags), a
// link's target or a folder mark. Missing folders hold nothing.
using Listing = QMap<QByteArray, QByteArray>;

Listing listingOf(const QByteArray &folder)
{
    Listing listing;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return listing;
    while (const struct dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat info {};
        ::lstat(path.constData(), &info);
        if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(path.constData(), target, sizeof target);
            listing.insert(name, "-> " + QByteArray(target, int(std::max<ssize_t>(n, 0))));
        } else if (S_ISDIR(info.st_mode)) {
            listing.insert(name, "<folder>");
        } else {
            listing.insert(name, readFile(path) + (hasTagAttribute(path) ? " [tagged]" : ""));
        }
    }
    ::closedir(dir);
    return listing;
}

std::string shown(const QByteArray &bytes)
{
    return bytes.toPercentEncoding("/ ").toStdString();
}

std::string shown(const Listing &listing)
{
    std::string text;
    for (auto it = listing.begin(); it != listing.end(); ++it)
        text += "  " + shown(it.key()) + " = " + shown(it.value()) + "\n";
    return text;
}

// A name made from one of our own name formats ("%1 copy") around the bytes of another name.
QByteArray formattedName(const QString &formatKey, const QByteArray &name)
{
    const QString marker = QStringLiteral("\u2063");
    return L10n::format(formatKey, {marker}).toUtf8().replace(marker.toUtf8(), name);
}

// Answers every thumbnail job with a small picture and remembers the paths it was given.
class RecordingGenerator final : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &job, const std::atomic<bool> &) override
    {
        std::lock_guard lock(m_mutex);
        m_paths.append(job.path);
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }
    QList<QByteArray> paths()
    {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }

private:
    std::mutex m_mutex;
    QList<QByteArray> m_paths;
};

} // namespace

class ExactNamesTest : public ManagerFixture
{
protected:
    // The world an operation may change: the item's folder, a second folder and the Trash.
    struct World
    {
        Listing folder;
        Listing other;
        Listing trash;
    };

    struct Operation
    {
        const char *name;
        // Acts on the item called target in folder(), checking what the operation reports.
        std::function<void(const QByteArray &target)> run;
        // Turns the world as it was before into the world the operation must leave.
        std::function<void(World &, const QByteArray &target)> expect;
    };

    void SetUp() override
    {
        tree.folder(QStringLiteral("plain"));
        const QByteArray root = QFile::encodeName(tree.root());
        const QByteArray latin1 = root + "/caf\xe9";
        ASSERT_EQ(::mkdir(latin1.constData(), 0755), 0);
        ASSERT_EQ(::mkdir((root + "/other").constData(), 0755), 0);
        m_other = root + "/other";
        const QByteArray probe = root + "/probe";
        writeFile(probe, "p");
        m_userAttributes = ::lsetxattr(probe.constData(), "user.vellumarch.probe", "1", 1, 0) == 0;
        ::unlink(probe.constData());
    }

    void fill(const QByteArray &folder)
    {
        m_folder = folder;
        for (const QByteArray &name : kNames)
            writeFile(folder + '/' + name, contentsOf(name));
    }

    void empty()
    {
        for (const QByteArray &folder : {m_folder, m_other, QFile::encodeName(Trash::homeFilesFolder()),
                                          QFile::encodeName(Trash::homeTrashFolder() + QStringLiteral("/info"))}) {
            const Listing inside = listingOf(folder);
            for (auto it = inside.begin(); it != inside.end(); ++it)
                removeTree(folder + '/' + it.key());
        }
        manager.undoManager().removeAllActions();
    }

    static void removeTree(const QByteArray &path)
    {
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            const Listing inside = listingOf(path);
            for (auto it = inside.begin(); it != inside.end(); ++it)
                removeTree(path + '/' + it.key());
            ::rmdir(path.constData());
        } else {
            ::unlink(path.constData());
        }
    }

    World world() const
    {
        return {listingOf(m_folder), listingOf(m_other), listingOf(QFile::encodeName(Trash::homeFilesFolder()))};
    }

    QByteArray folder() const { return m_folder; }
    QByteArray other() const { return m_other; }
    QUrl urlOf(const QByteArray &path) const { return FilePath::toUrl(path); }
    QUrl itemURL(const QByteArray &name) const { return urlOf(m_folder + '/' + name); }

    bool waitForBool(const std::function<void(std::function<void(bool)>)> &start)
    {
        bool called = false;
        bool success = false;
        start([&](bool ok) {
            called = true;
            success = ok;
        });
        EXPECT_TRUE(waitUntil([&] { return called; }));
        return success;
    }

    std::optional<QUrl> waitForItem(const std::function<void(FileOperationManager::ItemCompletion)> &start)
    {
        bool called = false;
        std::optional<QUrl> made;
        start([&](bool, const std::optional<QUrl> &url) {
            called = true;
            made = url;
        });
        EXPECT_TRUE(waitUntil([&] { return called; }));
        return made;
    }

    // The byte paths of the items a search found.
    static QList<QByteArray> pathsFound(const FileItemList &items)
    {
        QList<QByteArray> paths;
        for (const FileItemPtr &item : items)
            paths << FilePath::fromUrl(item->url());
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    QList<QByteArray> walkSearch(bool contents, const QString &text)
    {
        SearchManager search;
        std::optional<FileItemList> found;
        const auto completion = [&](const FileItemList &items) { found = items; };
        if (contents)
            search.searchContentsSequentially(text, urlOf(m_folder), completion);
        else
            search.searchNamesSequentially(text, urlOf(m_folder), completion);
        EXPECT_TRUE(waitUntil([&] { return found.has_value(); }));
        return pathsFound(found.value_or(FileItemList()));
    }

    QList<QByteArray> querySearch(SearchAttribute attributes, const QString &text)
    {
        SearchManager search;
        search.setQuerySetup([this](MetadataQuery &query) {
            query.setLocateDatabase(LocateDatabase(tree.path(QStringLiteral("no-index.db"))));
        });
        FileItemList found;
        bool arrived = false;
        search.startSpotlightSearch(text, urlOf(m_folder), attributes, [&](const FileItemList &items) {
            found = items;
            arrived = true;
        });
        EXPECT_TRUE(waitUntil([&] { return arrived && !search.metadataQuery()->isGathering(); }));
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        search.stopSearch();
        return pathsFound(found);
    }

    // A whole-computer name search answered by a plocate index of the test's folders (by a walk
    // of them where plocate is missing).
    QList<QByteArray> indexSearch(const QString &text)
    {
        const QString database = m_indexFolder.path(QStringLiteral("locate.db"));
        const QString updatedb = QStandardPaths::findExecutable(QStringLiteral("updatedb"));
        if (!updatedb.isEmpty()) {
            const OutsideTool indexer = OutsideTool::run(
                updatedb, {QStringLiteral("--require-visibility"), QStringLiteral("no"),
                           QStringLiteral("--database-root"), tree.root(), QStringLiteral("--output"), database,
                           QStringLiteral("--prunepaths"), QString(), QStringLiteral("--prunefs"), QString(),
                           QStringLiteral("--prunenames"), QString()});
            EXPECT_TRUE(indexer.succeeded()) << indexer.failure().toStdString();
        }
        SearchManager search;
        search.setQuerySetup([this, database](MetadataQuery &query) {
            query.setLocateDatabase(LocateDatabase(database));
            query.setLocalComputerRoots([this] { return QList<QByteArray>{QFile::encodeName(tree.root())}; });
        });
        FileItemList found;
        bool arrived = false;
        search.startSpotlightSearch(text, std::nullopt, SearchAttribute::name, [&](const FileItemList &items) {
            found = items;
            arrived = true;
        });
        EXPECT_TRUE(waitUntil([&] { return arrived && !search.metadataQuery()->isGathering(); }));
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        search.stopSearch();
        return pathsFound(found);
    }

    QList<QByteArray> pathsOf(const QList<QByteArray> &names) const
    {
        QList<QByteArray> paths;
        for (const QByteArray &name : names)
            paths << m_folder + '/' + name;
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    TempTree m_indexFolder;
    bool m_userAttributes = false;
    QByteArray m_folder;
    QByteArray m_other;
};

TEST_F(ExactNamesTest, EachOperationActsOnExactlyItsOwnItem)
{
    const auto unchanged = [](World &, const QByteArray &) {};
    const auto gone = [](World &w, const QByteArray &target) { w.folder.remove(target); };
    const auto copiedToOther = [](World &w, const QByteArray &target) { w.other.insert(target, w.folder[target]); };

    const QList<Operation> operations{
        {"copy",
         [this](const QByteArray &target) {
             Completion done;
             manager.copyItems({itemURL(target)}, urlOf(other()), recorder(done));
             ASSERT_TRUE(waitUntil([&] { return done.called; }));
             EXPECT_TRUE(done.success);
         },
         copiedToOther},
        {"move",
         [this](const QByteArray &target) {
             Completion done;
             manager.moveItems({itemURL(target)}, urlOf(other()), recorder(done));
             ASSERT_TRUE(waitUntil([&] { return done.called; }));
             EXPECT_TRUE(done.success);
         },
         [](World &w, const QByteArray &target) { w.other.insert(target, w.folder.take(target)); }},
        {"move to the Trash",
         [this](const QByteArray &target) {
             EXPECT_TRUE(waitForBool([&](auto done) { manager.moveItemsToTrash({itemURL(target)}, done); }));
         },
         [](World &w, const QByteArray &target) { w.trash.insert(target, w.folder.take(target)); }},
        {"the Trash records the exact original path",
         [this](const QByteArray &target) {
             const Trash::Outcome outcome = Trash::moveToTrash(folder() + '/' + target);
             ASSERT_TRUE(outcome.trashedPath.has_value());
             EXPECT_EQ(shown(Trash::originalPathFor(*outcome.trashedPath)), shown(folder() + '/' + target));
         },
         [](World &w, const QByteArray &target) { w.trash.insert(target, w.folder.take(target)); }},
        {"restore from the Trash (undo)",
         [this](const QByteArray &target) {
             EXPECT_TRUE(waitForBool([&](auto done) { manager.moveItemsToTrash({itemURL(target)}, done); }));
             undoAndSettle();
             // The Undo's record leads back to exactly the item it put back and its folder.
             const QList<OperationRelatedTarget> related = lastResult().relatedTargets;
             ASSERT_EQ(related.size(), 1);
             EXPECT_EQ(related[0].folderURL, urlOf(folder()));
             EXPECT_EQ(related[0].itemURLs, QList<QUrl>{itemURL(target)});
         },
         unchanged},
        {"delete permanently from the Trash",
         [this](const QByteArray &target) {
             const Trash::Outcome outcome = Trash::moveToTrash(folder() + '/' + target);
             ASSERT_TRUE(outcome.trashedPath.has_value());
             EXPECT_TRUE(waitForBool(
                 [&](auto done) { manager.deleteItemsPermanently({urlOf(*outcome.trashedPath)}, done); }));
         },
         gone},
        {"rename",
         [this](const QByteArray &target) {
             const auto made = waitForItem(
                 [&](auto done) { manager.renameItem(itemURL(target), QStringLiteral("renamed"), std::nullopt, done); });
             EXPECT_EQ(made, itemURL("renamed"));
         },
         [](World &w, const QByteArray &target) { w.folder.insert("renamed", w.folder.take(target)); }},
        {"rename and undo",
         [this](const QByteArray &target) {
             waitForItem(
                 [&](auto done) { manager.renameItem(itemURL(target), QStringLiteral("renamed"), std::nullopt, done); });
             undoAndSettle();
         },
         unchanged},
        {"duplicate",
         [this](const QByteArray &target) {
             const auto made = waitForItem([&](auto done) { manager.duplicateItems(itemURL(target), done); });
             EXPECT_EQ(made, itemURL(formattedName(QStringLiteral("common.copyOfFormat"), target)));
             // The operation's record leads back to exactly the copy and its folder.
             const QList<OperationRelatedTarget> related = lastResult().relatedTargets;
             ASSERT_EQ(related.size(), 1);
             EXPECT_EQ(related[0].folderURL, urlOf(folder()));
             EXPECT_EQ(related[0].itemURLs, QList<QUrl>{made.value_or(QUrl())});
             EXPECT_TRUE(related[0].isAvailable());
         },
         [](World &w, const QByteArray &target) {
             w.folder.insert(formattedName(QStringLiteral("common.copyOfFormat"), target), w.folder[target]);
         }},
        {"make an alias",
         [this](const QByteArray &target) {
             EXPECT_TRUE(waitForItem([&](auto done) { manager.makeAliases(itemURL(target), urlOf(other()), done); }));
         },
         [this](World &w, const QByteArray &target) {
             w.other.insert(formattedName(QStringLiteral("fileOp.alias.nameFormat"), target),
                            "-> " + folder() + '/' + target);
         }},
        {"retry a failed copy",
         [this](const QByteArray &target) {
             const FailedFileInfo row{QUuid::createUuid(), QUuid::createUuid(), itemURL(target),
                                      urlOf(other() + '/' + target), L10n::text(QStringLiteral("fileOp.type.copy")),
                                      QStringLiteral("failed"), true, QDateTime::currentDateTime()};
             EXPECT_TRUE(waitForBool([&](auto done) { manager.retryFailedItems(row, done); }));
         },
         copiedToOther},
        {"byte count",
         [this](const QByteArray &target) {
             EXPECT_EQ(FileOperationManager::totalByteCount(itemURL(target)), contentsOf(target).size());
         },
         unchanged},
        {"write tags",
         [this](const QByteArray &target) {
             if (!m_userAttributes)
                 return;
             EXPECT_TRUE(TagManager::shared().setTags({QStringLiteral("Work")}, itemURL(target)));
         },
         [this](World &w, const QByteArray &target) {
             if (m_userAttributes)
                 w.folder[target] += " [tagged]";
         }},
        {"read tags",
         [this](const QByteArray &target) {
             if (!m_userAttributes)
                 return;
             // The attribute is written beside the item and carried over by its bytes alone.
             const QByteArray scratch = other() + "/scratch";
             writeFile(scratch, "");
             ASSERT_TRUE(TagManager::shared().setTags({QStringLiteral("Work")}, FilePath::toUrl(scratch)));
             char value[4096];
             const ssize_t size = ::lgetxattr(scratch.constData(), TagAttribute::name.toUtf8().constData(), value, sizeof value);
             ASSERT_GT(size, 0);
             ::unlink(scratch.constData());
             const QByteArray path = folder() + '/' + target;
             ASSERT_EQ(::lsetxattr(path.constData(), TagAttribute::name.toUtf8().constData(), value, size_t(size), 0), 0);
             for (const QByteArray &name : kNames)
                 EXPECT_EQ(TagManager::shared().tagNames(itemURL(name)),
                           name == target ? QStringList{QStringLiteral("Work")} : QStringList())
                     << shown(name);
         },
         [this](World &w, const QByteArray &target) {
             if (m_userAttributes)
                 w.folder[target] += " [tagged]";
         }},
        {"name search by walking",
         [this](const QByteArray &) {
             EXPECT_EQ(walkSearch(false, QStringLiteral("x")), pathsOf(kNames));
         },
         unchanged},
        {"content search by walking",
         [this](const QByteArray &target) {
             EXPECT_EQ(walkSearch(true, wordOf(target)), pathsOf({target}));
         },
         unchanged},
        {"name search by query",
         [this](const QByteArray &) {
             EXPECT_EQ(querySearch(SearchAttribute::name, QStringLiteral("x")), pathsOf(kNames));
         },
         unchanged},
        {"name search by the index",
         [this](const QByteArray &) { EXPECT_EQ(indexSearch(QStringLiteral("x")), pathsOf(kNames)); },
         unchanged},
        {"content search by query",
         [this](const QByteArray &target) {
             EXPECT_EQ(querySearch(SearchAttribute::content, wordOf(target)), pathsOf({target}));
         },
         unchanged},
        {"drop of the item's URL",
         [this](const QByteArray &target) {
             QMimeData dropped;
             dropped.setUrls({itemURL(target)});
             EXPECT_EQ(DropImportResolver::existingFileURLs(dropped), QList<QUrl>{itemURL(target)});
         },
         unchanged},
        {"a promised file arrives",
         [this](const QByteArray &target) {
             EXPECT_EQ(DropImportResolver::waitUntilFileExists(itemURL(target), 0), std::optional<QUrl>(itemURL(target)));
             EXPECT_TRUE(DropImportResolver::isInsideFolder(folder() + '/' + target, folder()));
         },
         unchanged},
        {"icon",
         [this](const QByteArray &target) {
             // The item becomes a folder; its neighbours stay files.
             const QByteArray path = folder() + '/' + target;
             ASSERT_EQ(::unlink(path.constData()), 0);
             ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
             for (const QByteArray &name : kNames)
                 EXPECT_EQ(FileItem::make(itemURL(name))->icon().name() == QStringLiteral("folder"), name == target)
                     << shown(name);
         },
         [](World &w, const QByteArray &target) { w.folder[target] = "<folder>"; }},
        {"thumbnail",
         [this](const QByteArray &) {
             auto generator = std::make_shared<RecordingGenerator>();
             ThumbnailService service(generator);
             int delivered = 0;
             // Every item gets a picture of its own: no request is answered with another item's.
             for (const QByteArray &name : kNames)
                 FileItemThumbnails::generateVideoThumbnail(*FileItem::make(itemURL(name)), 32,
                                                            [&](const QImage &image) { delivered += !image.isNull(); },
                                                            service);
             ASSERT_TRUE(waitUntil([&] { return delivered == 3; }));
             service.waitForWorkers();
             QList<QByteArray> paths = generator->paths();
             std::sort(paths.begin(), paths.end());
             EXPECT_EQ(paths, pathsOf(kNames));
         },
         unchanged},
    };

    const QByteArray root = QFile::encodeName(tree.root());
    for (const QByteArray &parent : {root + "/plain", root + "/caf\xe9"}) {
        for (const Operation &operation : operations) {
            for (const QByteArray &target : kNames) {
                SCOPED_TRACE(operation.name + std::string(" on ") + shown(parent + '/' + target));
                fill(parent);
                World expected = world();
                operation.expect(expected, target);
                operation.run(target);
                const World actual = world();
                EXPECT_EQ(shown(actual.folder), shown(expected.folder)) << "in the item's folder";
                EXPECT_EQ(shown(actual.other), shown(expected.other)) << "in the other folder";
                EXPECT_EQ(shown(actual.trash), shown(expected.trash)) << "in the Trash";
                empty();
            }
        }
    }
    if (!m_userAttributes)
        GTEST_SKIP() << "tags were not checked: the temporary folder's file system keeps no user extended attributes";
}
