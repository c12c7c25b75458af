#include "model/AppNotification.h"
#include "model/WorkspaceLibrary.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Encoding of stored lists cannot fail on data that was read back (JSON holds no infinities),
// so the failure path of two-list moves is reached by making one encoder fail.
class FailingSetEncoderLibrary : public WorkspaceLibrary
{
public:
    using WorkspaceLibrary::WorkspaceLibrary;
    bool failSets = false;

protected:
    std::optional<QByteArray> encodeWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets) const override
    {
        if (failSets)
            return std::nullopt;
        return WorkspaceLibrary::encodeWorkspaceSets(sets);
    }
};

class WorkspaceLibraryTest : public testing::Test
{
protected:
    WorkspaceLibraryTest()
    {
        NotificationCenter::shared().addObserver(AppNotification::workspaceLibraryDidChange, &context,
                                                 [this](const Notification &) {
                                                     ++posts;
                                                     // How many workspaces an observer finds in both lists.
                                                     qsizetype count = library.workspaces().size();
                                                     for (const auto &s : library.workspaceSets())
                                                         count += s.tabs.size();
                                                     seenWorkspaceCount.append(count);
                                                 });
    }

    WorkspaceSnapshot workspace(const QString &id, const QString &name = QString()) const
    {
        WorkspaceSnapshot w;
        w.id = id;
        w.name = name.isEmpty() ? id : name;
        w.leftPane.directoryPath = "/home/u/" + id;
        w.rightPane.directoryPath = "/tmp";
        w.createdAt = created;
        w.updatedAt = created;
        return w;
    }
    WorkspaceSetSnapshot set(const QString &id, const QStringList &workspaceIDs, qint64 selected = 0) const
    {
        WorkspaceSetSnapshot s{id, id, {}, selected, created, created};
        for (const QString &w : workspaceIDs)
            s.tabs.append(workspace(w));
        return s;
    }
    void store(const QList<WorkspaceSnapshot> &workspaces)
    {
        defaults.setValue(library.workspacesKey, *WorkspaceSnapshot::encodeList(workspaces));
    }
    void store(const QList<WorkspaceSetSnapshot> &sets)
    {
        defaults.setValue(library.workspaceSetsKey, *WorkspaceSetSnapshot::encodeList(sets));
    }
    static QStringList ids(const auto &records)
    {
        QStringList list;
        for (const auto &r : records)
            list.append(r.id);
        return list;
    }
    QStringList workspaceIDs() { return ids(library.workspaces()); }
    QStringList setTabIDs(const QString &setID) { return ids(library.findWorkspaceSet(setID)->tabs); }
    QByteArray storedWorkspaces() const { return defaults.dataForKey(library.workspacesKey); }
    QByteArray storedSets() const { return defaults.dataForKey(library.workspaceSetsKey); }

    TempTree tree;
    UserDefaults defaults{tree.path("defaults.plist")};
    FakeTime time;
    const QDateTime created = time.now().addDays(-10);
    FailingSetEncoderLibrary library{defaults, time};
    QObject context;
    int posts = 0;
    QList<qsizetype> seenWorkspaceCount;
};

TEST_F(WorkspaceLibraryTest, ReadingNormalisesAndWritesBackQuietly)
{
    EXPECT_TRUE(library.workspaces().isEmpty());
    EXPECT_FALSE(defaults.contains(library.workspacesKey));

    store(QList<WorkspaceSnapshot>{workspace("A")});
    time.advance(1000);
    const WorkspaceSnapshot read = library.workspaces().first();
    ASSERT_TRUE(read.leftPaneTabs);
    EXPECT_EQ(read.leftPaneTabs->first().updatedAt, time.now());
    EXPECT_EQ(WorkspaceSnapshot::decodeList(storedWorkspaces())->first(), read);
    EXPECT_EQ(posts, 0);
}

TEST_F(WorkspaceLibraryTest, UnreadableListIsKeptAsideBeforeItIsReplaced)
{
    QJsonArray sets = QJsonDocument::fromJson(*WorkspaceSetSnapshot::encodeList({set("S1", {"A"}), set("S2", {})})).array();
    QJsonObject second = sets[1].toObject();
    second.remove("name");
    sets[1] = second;
    const QByteArray damaged = QJsonDocument(sets).toJson(QJsonDocument::Compact);
    defaults.setValue(library.workspaceSetsKey, damaged);

    EXPECT_EQ(ids(library.workspaceSets()), QStringList{"S1"}) << "the readable record is shown";
    EXPECT_EQ(storedSets(), damaged) << "a read never replaces an unreadable value";
    library.addWorkspaceSet(set("NEW", {}));
    EXPECT_EQ(ids(library.workspaceSets()), (QStringList{"S1", "NEW"}));
    EXPECT_EQ(defaults.dataForKey(WorkspaceLibrary::backupKey(library.workspaceSetsKey)), damaged);
    EXPECT_EQ(WorkspaceLibrary::backupKey(library.workspaceSetsKey), "savedWorkspaceSets.unreadable");

    // A stored value that is not data at all is kept the same way.
    defaults.setValue(library.workspacesKey, QStringLiteral("[]"));
    library.addWorkspace(workspace("A"));
    EXPECT_EQ(defaults.stringForKey("savedWorkspaces.unreadable"), "[]");
    EXPECT_EQ(workspaceIDs(), QStringList{"A"});

    // A readable list is replaced without a backup.
    library.addWorkspace(workspace("B"));
    EXPECT_EQ(defaults.stringForKey("savedWorkspaces.unreadable"), "[]");
}

// Damaged stored lists: the readable records are shown, and every damaged value is kept, each
// under its own backup key, however many there are in turn.
TEST_F(WorkspaceLibraryTest, DamagedRecordsHideNothingElseAndEveryDamagedValueIsKept)
{
    // Three records, the one at index `bad` without its name.
    auto damagedList = [this](int bad, const QString &prefix) {
        QJsonArray list = QJsonDocument::fromJson(*WorkspaceSnapshot::encodeList(
                                                      {workspace(prefix + "1"), workspace(prefix + "2"),
                                                       workspace(prefix + "3")}))
                              .array();
        QJsonObject record = list[bad].toObject();
        record.remove("name");
        list[bad] = record;
        return QJsonDocument(list).toJson(QJsonDocument::Compact);
    };
    const QString first = WorkspaceLibrary::backupKey(library.workspacesKey);
    const QString second = first + "-2";
    struct Step
    {
        QByteArray stored;  // put under the key before the step
        QStringList shown;  // what reading then gives
        QStringList backups; // every backup key afterwards, in order
    };
    const QByteArray damageA = damagedList(1, "A");
    const QByteArray damageB = damagedList(0, "B");
    const Step steps[] = {
        {damageA, {"A1", "A3"}, {first}},
        {damageB, {"B2", "B3"}, {first, second}},
        {damageA, {"A1", "A3"}, {first, second}}, // the same damage again takes no new key
    };
    QList<QByteArray> kept;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.shown.join(',').toStdString());
        defaults.setValue(library.workspacesKey, step.stored);
        EXPECT_EQ(workspaceIDs(), step.shown);
        EXPECT_EQ(storedWorkspaces(), step.stored) << "reading alone writes nothing";
        library.addWorkspace(workspace("NEW"));
        EXPECT_EQ(workspaceIDs(), step.shown + QStringList{"NEW"});
        if (!kept.contains(step.stored))
            kept.append(step.stored);
        QList<QByteArray> backups;
        for (const QString &key : step.backups)
            backups.append(defaults.dataForKey(key));
        EXPECT_EQ(backups, kept);
        EXPECT_FALSE(defaults.contains(WorkspaceLibrary::backupKey(library.workspacesKey) + "-"
                                       + QString::number(step.backups.size() + 1)));
    }
}

TEST_F(WorkspaceLibraryTest, DuplicateIDsAndUnknownIDs)
{
    library.addWorkspace(workspace("A", "first"));
    library.addWorkspace(workspace("A", "second"));
    EXPECT_EQ(library.findWorkspace("A")->name, "first");
    library.renameWorkspace("A", "renamed");
    EXPECT_EQ(library.workspaces()[0].name, "renamed");
    EXPECT_EQ(library.workspaces()[1].name, "second");

    posts = 0;
    library.renameWorkspace("unknown", "x");
    EXPECT_EQ(posts, 0);
    library.deleteWorkspace("unknown");
    EXPECT_EQ(posts, 1) << "delete commits even when nothing matched";
    library.deleteWorkspace("A");
    EXPECT_TRUE(library.workspaces().isEmpty());
    EXPECT_EQ(WorkspaceSnapshot::decodeList(storedWorkspaces()), QList<WorkspaceSnapshot>());
}

TEST_F(WorkspaceLibraryTest, MovingWithinTheSavedList)
{
    const struct
    {
        qint64 from;
        qint64 to;
        QStringList expected;
        int posts;
    } cases[] = {
        {0, 3, {"B", "C", "A"}, 1}, {2, 0, {"C", "A", "B"}, 1}, {0, 1, {"A", "B", "C"}, 1},
        {0, 4, {"A", "B", "C"}, 0}, {3, 0, {"A", "B", "C"}, 0}, {-1, 0, {"A", "B", "C"}, 0},
    };
    for (const auto &c : cases) {
        store(QList<WorkspaceSnapshot>{workspace("A"), workspace("B"), workspace("C")});
        posts = 0;
        library.moveWorkspace(c.from, c.to);
        EXPECT_EQ(workspaceIDs(), c.expected) << c.from << " to " << c.to;
        EXPECT_EQ(posts, c.posts) << c.from << " to " << c.to;
    }
    store(QList<WorkspaceSetSnapshot>{set("S1", {}), set("S2", {})});
    library.moveWorkspaceSet(1, 0);
    EXPECT_EQ(ids(library.workspaceSets()), (QStringList{"S2", "S1"}));
}

TEST_F(WorkspaceLibraryTest, MovingIntoASet)
{
    store(QList<WorkspaceSnapshot>{workspace("A"), workspace("W")});
    store(QList<WorkspaceSetSnapshot>{set("S", {"X", "Y"})});
    time.advance(60000);
    library.moveWorkspaceIntoSet("W", "S", 10);
    EXPECT_EQ(workspaceIDs(), QStringList{"A"});
    const WorkspaceSetSnapshot s = *library.findWorkspaceSet("S");
    EXPECT_EQ(ids(s.tabs), (QStringList{"X", "Y", "W"}));
    EXPECT_EQ(s.selectedIndex, 2);
    EXPECT_EQ(s.updatedAt, time.now());
    EXPECT_EQ(s.tabs[2].updatedAt, time.now());
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(seenWorkspaceCount, (QList<qsizetype>{4, 4})) << "no observer sees the workspace missing";

    posts = 0;
    library.moveWorkspaceIntoSet("A", "unknown");
    EXPECT_EQ(workspaceIDs(), QStringList{"A"});
    EXPECT_EQ(posts, 0);
}

TEST_F(WorkspaceLibraryTest, MovingOutOfAndRemovingFromASet)
{
    store(QList<WorkspaceSnapshot>{workspace("A")});
    store(QList<WorkspaceSetSnapshot>{set("S", {"W"}), set("T", {"X", "Y", "Z"}, 2)});
    library.moveWorkspaceOutOfSet("S", "W", -5);
    EXPECT_EQ(workspaceIDs(), (QStringList{"W", "A"}));
    EXPECT_TRUE(library.findWorkspaceSet("S")->tabs.isEmpty());
    EXPECT_EQ(library.findWorkspaceSet("S")->selectedIndex, 0);
    EXPECT_EQ(posts, 2);

    library.removeWorkspaceFromSet("T", "Z");
    EXPECT_EQ(library.findWorkspaceSet("T")->selectedIndex, 1);
    posts = 0;
    library.removeWorkspaceFromSet("T", "unknown");
    EXPECT_EQ(posts, 1);
    library.removeWorkspaceFromSet("unknown", "X");
    EXPECT_EQ(posts, 1);
}

TEST_F(WorkspaceLibraryTest, MovingBetweenAndWithinSets)
{
    const struct
    {
        const char *name;
        QString destination;
        std::optional<qint64> index;
        QStringList sourceTabs;
        QStringList destinationTabs;
        qint64 selected;
    } cases[] = {
        {"within, no index", "S", std::nullopt, {"B", "C", "A"}, {"B", "C", "A"}, 2},
        {"within, index 7", "S", 7, {"A", "B", "C"}, {"A", "B", "C"}, 0},
        {"between, index -1", "T", -1, {"B", "C"}, {"A", "X"}, 0},
        {"between, no index", "T", std::nullopt, {"B", "C"}, {"X", "A"}, 1},
    };
    for (const auto &c : cases) {
        store(QList<WorkspaceSetSnapshot>{set("S", {"A", "B", "C"}), set("T", {"X"})});
        library.moveWorkspaceBetweenSets("S", "A", c.destination, c.index);
        EXPECT_EQ(setTabIDs("S"), c.sourceTabs) << c.name;
        EXPECT_EQ(setTabIDs(c.destination), c.destinationTabs) << c.name;
        EXPECT_EQ(library.findWorkspaceSet(c.destination)->selectedIndex, c.selected) << c.name;
    }
}

TEST_F(WorkspaceLibraryTest, RenamesAndMovesInASetStampWhatTheyChange)
{
    store(QList<WorkspaceSetSnapshot>{set("S", {"A", "B"})});
    time.advance(5000);
    library.renameWorkspaceInSet("S", "B", "Bee");
    const auto renamed = library.findWorkspaceInSet("S", "B");
    EXPECT_EQ(renamed->name, "Bee");
    EXPECT_EQ(renamed->updatedAt, time.now());
    EXPECT_EQ(library.findWorkspaceSet("S")->updatedAt, time.now());

    time.advance(5000);
    library.moveWorkspaceInSet("S", 1, 0);
    const WorkspaceSetSnapshot s = *library.findWorkspaceSet("S");
    EXPECT_EQ(ids(s.tabs), (QStringList{"B", "A"}));
    EXPECT_EQ(s.updatedAt, time.now());
    EXPECT_EQ(s.tabs[0].updatedAt, time.now().addMSecs(-5000));
    EXPECT_FALSE(library.findWorkspaceInSet("S", "missing"));
    EXPECT_FALSE(library.findWorkspaceInSet("missing", "A"));
}

TEST_F(WorkspaceLibraryTest, TwoListMoveStoresNeitherWhenOneCannotBeEncoded)
{
    store(QList<WorkspaceSnapshot>{workspace("W")});
    store(QList<WorkspaceSetSnapshot>{set("S", {})});
    library.workspaces();
    library.workspaceSets();
    const QByteArray workspacesBefore = storedWorkspaces();
    const QByteArray setsBefore = storedSets();

    library.failSets = true;
    library.moveWorkspaceIntoSet("W", "S");
    library.moveWorkspaceOutOfSet("S", "W");
    EXPECT_EQ(posts, 0);
    library.failSets = false;
    EXPECT_EQ(ids(*WorkspaceSnapshot::decodeList(storedWorkspaces())), QStringList{"W"});
    EXPECT_EQ(storedSets(), setsBefore);
    EXPECT_EQ(storedWorkspaces().size(), workspacesBefore.size());
}

TEST_F(WorkspaceLibraryTest, RecordsAddedWithoutDatesAreStampedAndStored)
{
    WorkspaceSnapshot bare = workspace("A");
    bare.createdAt = bare.updatedAt = QDateTime();
    bare.leftPaneTabs = WorkspaceSnapshot::PaneTabs{WorkspacePaneTabSnapshot{"T", "Tab", bare.leftPane, {}, {}}};
    bare.activeLeftPaneTabID = "T";
    WorkspaceSetSnapshot set{"S", "S", {bare}, 0, {}, {}};
    set.tabs[0].id = "B";

    library.addWorkspace(bare);
    library.addWorkspaceSet(set);

    EXPECT_EQ(posts, 2);
    const auto workspaces = WorkspaceSnapshot::decodeList(storedWorkspaces());
    const auto sets = WorkspaceSetSnapshot::decodeList(storedSets());
    ASSERT_TRUE(workspaces && sets);
    ASSERT_EQ(ids(*workspaces), QStringList{"A"});
    ASSERT_EQ(ids(*sets), QStringList{"S"});
    ASSERT_EQ(ids(sets->first().tabs), QStringList{"B"});
    for (const WorkspaceSnapshot &w : {workspaces->first(), sets->first().tabs.first()}) {
        EXPECT_EQ(w.createdAt, time.now()) << w.id.toStdString();
        EXPECT_EQ(w.updatedAt, time.now()) << w.id.toStdString();
        ASSERT_TRUE(w.leftPaneTabs) << w.id.toStdString();
        EXPECT_EQ(w.leftPaneTabs->first().createdAt, time.now()) << w.id.toStdString();
    }
    EXPECT_EQ(sets->first().createdAt, time.now());
    EXPECT_EQ(sets->first().updatedAt, time.now());
}

TEST_F(WorkspaceLibraryTest, SingleListEncodingFailureKeepsTheStoredList)
{
    library.addWorkspace(workspace("A"));
    const QByteArray before = storedWorkspaces();
    WorkspaceSnapshot broken = workspace("B");
    broken.preferredWindowWidth = std::numeric_limits<double>::infinity();
    posts = 0;
    library.addWorkspace(broken);
    EXPECT_EQ(storedWorkspaces(), before);
    EXPECT_EQ(posts, 1);
}

TEST_F(WorkspaceLibraryTest, WritingARecordBackReplacesItByID)
{
    store(QList<WorkspaceSnapshot>{workspace("A"), workspace("B"), workspace("B", "second B")});
    WorkspaceSnapshot edited = workspace("B", "renamed");
    posts = 0;
    EXPECT_EQ(library.replaceWorkspace(edited), WorkspaceLibrary::ReplaceResult::stored);
    const auto stored = library.workspaces();
    ASSERT_EQ(stored.size(), 3);
    // Only the first record with the id, stamped now.
    EXPECT_EQ(stored[1].name, "renamed");
    EXPECT_EQ(stored[1].updatedAt, time.now());
    EXPECT_EQ(stored[2].name, "second B");
    EXPECT_EQ(posts, 1);

    posts = 0;
    const QByteArray before = storedWorkspaces();
    EXPECT_EQ(library.replaceWorkspace(workspace("gone")), WorkspaceLibrary::ReplaceResult::notFound);
    EXPECT_EQ(storedWorkspaces(), before);
    EXPECT_EQ(posts, 0);

    store(QList<WorkspaceSetSnapshot>{set("S", {"x"})});
    WorkspaceSetSnapshot renamed = set("S", {"x", "y"});
    renamed.name = "S2";
    library.failSets = true;
    EXPECT_EQ(library.replaceWorkspaceSet(renamed), WorkspaceLibrary::ReplaceResult::notStored);
    EXPECT_EQ(library.findWorkspaceSet("S")->name, "S");
    library.failSets = false;
    EXPECT_EQ(library.replaceWorkspaceSet(renamed), WorkspaceLibrary::ReplaceResult::stored);
    EXPECT_EQ(setTabIDs("S"), QStringList({"x", "y"}));
}

} // namespace
