#include "model/EnterKeyBehavior.h"
#include "model/FileTemplate.h"
#include "model/InitialPaneSettings.h"
#include "model/WindowSize.h"
#include "model/WindowState.h"
#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject objectOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

QJsonObject validPane()
{
    return {{"directoryPath", "/home/u/Documents"}, {"viewMode", 1}, {"selectedPaths", QJsonArray{"/a"}}};
}

QJsonObject validWorkspace()
{
    return {{"id", "A"}, {"name", "Work"}, {"leftPane", validPane()}, {"rightPane", validPane()},
            {"isThreePaneMode", false}, {"activePane", "right"}, {"topPanesHeight", 400},
            {"bottomPaneHeight", 250}, {"leftPaneWidth", 450.5}, {"rightPaneWidth", 450},
            {"createdAt", 0}, {"updatedAt", 86400}};
}

std::optional<WorkspaceSnapshot> readWorkspace(const QJsonObject &object)
{
    const auto list = WorkspaceSnapshot::decodeList(QJsonDocument(QJsonArray{object}).toJson());
    if (!list)
        return std::nullopt;
    return list->first();
}

TEST(RecordCodecTest, WindowStateNeedsEveryField)
{
    const WindowState builtIn = WindowState::builtIn();
    const QJsonObject full = objectOf(*builtIn.encode());
    EXPECT_EQ(WindowState::decode(json(full)), builtIn);
    EXPECT_EQ(full.value("windowFrame").toObject().value("width").toDouble(), 1200);

    for (const char *key : {"windowFrame", "sidebarWidth", "viewMode", "isThreePaneMode", "topPanesHeight"}) {
        QJsonObject partial = full;
        partial.remove(key);
        EXPECT_FALSE(WindowState::decode(json(partial))) << key;
        partial.insert(key, QJsonValue::Null);
        EXPECT_FALSE(WindowState::decode(json(partial))) << key;
    }
    QJsonObject wrongType = full;
    wrongType.insert("isThreePaneMode", 1);
    EXPECT_FALSE(WindowState::decode(json(wrongType)));
    wrongType = full;
    wrongType.insert("viewMode", 1.5);
    EXPECT_FALSE(WindowState::decode(json(wrongType)));
    QJsonObject extra = full;
    extra.insert("unknown", "ignored");
    EXPECT_EQ(WindowState::decode(json(extra)), builtIn);
    EXPECT_FALSE(WindowState::decode("not json"));
    EXPECT_FALSE(WindowState::decode("[]"));

    WindowState infinite = builtIn;
    infinite.windowFrame["width"] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(infinite.encode());
    EXPECT_FALSE((WindowSize{std::numeric_limits<double>::quiet_NaN(), 10}.encode()));
    EXPECT_EQ(WindowSize::decode(*WindowSize{640, 480.5}.encode()), (WindowSize{640, 480.5}));
    EXPECT_FALSE(WindowSize::decode(R"({"width":640})"));
}

TEST(RecordCodecTest, InitialPaneSettingsModesAndDefaults)
{
    const InitialPaneSettings defaults = InitialPaneSettings::makeDefault();
    EXPECT_EQ(defaults.left.directoryPath, QDir::homePath() + "/Desktop");
    EXPECT_EQ(defaults.right.mode, InitialPaneMode::column);
    EXPECT_EQ(defaults.bottom.directoryPath, QDir::homePath() + "/Documents");
    EXPECT_FALSE(defaults.bottom.isVisible);

    const QJsonObject encoded = objectOf(defaults.encode());
    EXPECT_EQ(encoded.value("left").toObject().value("mode").toInt(), 0);
    EXPECT_EQ(encoded.value("right").toObject().value("directoryPath").toString(), QDir::homePath() + "/Downloads");
    EXPECT_EQ(InitialPaneSettings::decode(defaults.encode()), defaults);

    struct Case
    {
        QJsonValue leftMode;
        std::optional<InitialPaneMode> expected;
    };
    const Case cases[] = {{3, InitialPaneMode::dropZone}, {7, std::nullopt}, {-1, std::nullopt},
                          {"0", std::nullopt}, {QJsonValue::Null, std::nullopt}};
    for (const Case &c : cases) {
        QJsonObject object = encoded;
        QJsonObject left = object.value("left").toObject();
        left.insert("mode", c.leftMode);
        object.insert("left", left);
        const auto decoded = InitialPaneSettings::decode(json(object));
        ASSERT_EQ(decoded.has_value(), c.expected.has_value()) << c.leftMode.toVariant().toString().toStdString();
        if (decoded) {
            EXPECT_EQ(decoded->left.mode, *c.expected);
        }
    }
}

TEST(RecordCodecTest, TemplatesAreReadAsAWholeList)
{
    const QList<FileTemplate> builtIns = FileTemplate::builtIns();
    ASSERT_EQ(builtIns.size(), 3);
    EXPECT_EQ(builtIns[1].fileExtension, "html");
    EXPECT_EQ(builtIns[1].content.size(), 118);
    EXPECT_TRUE(builtIns[1].content.endsWith("</html>"));
    EXPECT_EQ(builtIns[1].content.count('\n'), 9);

    EXPECT_EQ(FileTemplate::decodeList(FileTemplate::encodeList(builtIns)), builtIns);
    EXPECT_EQ(FileTemplate::decodeList("[]"), QList<FileTemplate>());
    EXPECT_FALSE(FileTemplate::decodeList(R"([{"name":"a","fileExtension":"txt","content":""},{"name":"b","fileExtension":"md"}])"));
    EXPECT_FALSE(FileTemplate::decodeList(R"({"name":"a","fileExtension":"txt","content":""})"));
}

TEST(RecordCodecTest, TitlesFollowTheInterfaceLanguage)
{
    // The language list is the process's: it goes with the case.
    const auto restore = qScopeGuard([] { UserDefaults::shared().removeVolatileValue("AppleLanguages"); });
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"ja"});
    const QString japanese = title(EnterKeyBehavior::open);
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"en"});
    const QString english = title(EnterKeyBehavior::open);
    EXPECT_EQ(english, "Open");
    EXPECT_NE(japanese, english);
    EXPECT_FALSE(enterKeyBehaviorFromRawValue(4));
}

TEST(RecordCodecTest, PaneSnapshotOptionalFields)
{
    const auto minimal = WorkspacePaneSnapshot::fromJson(validPane());
    ASSERT_TRUE(minimal);
    const QJsonObject written = minimal->toJson();
    const QStringList keys = written.keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"directoryPath", "viewMode", "selectedPaths"}));

    WorkspacePaneSnapshot full = *minimal;
    full.columnSelectionPaths = QStringList{"/a", "/a/b"};
    full.activeDirectoryPath = "/a/b";
    full.isDropZoneMode = false;
    full.dropZoneViewMode = 1;
    full.selectedBookmarkData = QByteArray("\x00\xff bookmark", 11);
    EXPECT_EQ(WorkspacePaneSnapshot::fromJson(full.toJson()), full);
    EXPECT_EQ(full.toJson().value("selectedBookmarkData").toString(), QString::fromLatin1(full.selectedBookmarkData->toBase64()));

    full.selectedBookmarkData = QByteArray();
    EXPECT_EQ(full.toJson().value("selectedBookmarkData").toString(), "");
    EXPECT_EQ(WorkspacePaneSnapshot::fromJson(full.toJson())->selectedBookmarkData, QByteArray());

    WorkspacePaneSnapshot falseDropZone = *minimal;
    falseDropZone.isDropZoneMode = false;
    EXPECT_NE(falseDropZone, *minimal);

    struct Case
    {
        const char *key;
        QJsonValue value;
        bool readable;
    };
    const Case cases[] = {
        {"isDropZoneMode", QJsonValue::Null, true},   {"isDropZoneMode", "yes", false},
        {"dropZoneViewMode", 1.0, true},              {"dropZoneViewMode", 0.5, false},
        {"selectedBookmarkData", "not base64!", false}, {"columnSelectionPaths", QJsonArray{"/a", 1}, false},
        {"selectedPaths", QJsonValue::Null, false},   {"unknownKey", 42, true},
    };
    for (const Case &c : cases) {
        QJsonObject object = validPane();
        object.insert(c.key, c.value);
        const auto read = WorkspacePaneSnapshot::fromJson(object);
        EXPECT_EQ(read.has_value(), c.readable) << c.key;
        if (read) {
            EXPECT_FALSE(read->toJson().contains("unknownKey"));
        }
    }
}

TEST(RecordCodecTest, WorkspaceRequiredAndOptionalKeys)
{
    const auto workspace = readWorkspace(validWorkspace());
    ASSERT_TRUE(workspace);
    EXPECT_FALSE(workspace->bottomPane);
    EXPECT_FALSE(workspace->leftPaneTabs);
    EXPECT_FALSE(workspace->preferredWindowWidth);
    EXPECT_EQ(workspace->activePane, WorkspaceActivePane::right);
    EXPECT_EQ(workspace->createdAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(workspace->updatedAt, QDateTime(QDate(2001, 1, 2), QTime(0, 0), QTimeZone::utc()));

    struct Case
    {
        const char *key;
        QJsonValue value; // undefined removes the key
        bool readable;
    };
    const Case cases[] = {
        {"bottomPane", QJsonValue::Null, true},
        {"activePane", "center", false},
        {"activePane", "Left", false},
        {"createdAt", QJsonValue::Undefined, false},
        {"createdAt", "2001-01-01T00:00:00Z", false},
        {"name", QJsonValue::Undefined, false},
        {"preferredWindowWidth", "800", false},
        {"leftPaneTabs", QJsonArray{}, true},
        {"leftPaneTabs", QJsonArray{QJsonObject{{"id", "T"}}}, false},
        {"activeLeftPaneTabID", 5, false},
    };
    for (const Case &c : cases) {
        QJsonObject object = validWorkspace();
        if (c.value.isUndefined())
            object.remove(c.key);
        else
            object.insert(c.key, c.value);
        EXPECT_EQ(readWorkspace(object).has_value(), c.readable) << c.key;
    }

    // One unreadable element makes the whole list unreadable.
    QJsonObject nameless = validWorkspace();
    nameless.remove("name");
    EXPECT_FALSE(WorkspaceSnapshot::decodeList(QJsonDocument(QJsonArray{validWorkspace(), nameless, validWorkspace()}).toJson()));
}

TEST(RecordCodecTest, WorkspaceRoundTripAndEquality)
{
    WorkspaceSnapshot workspace = *readWorkspace(validWorkspace());
    workspace.bottomPane = workspace.leftPane;
    workspace.preferredWindowWidth = 1280.25;
    workspace.leftPaneTabs = WorkspaceSnapshot::PaneTabs{
        {"T1", "Documents", workspace.leftPane, workspace.createdAt, workspace.updatedAt.addMSecs(1500)}};
    workspace.activeLeftPaneTabID = "T1";
    const auto bytes = WorkspaceSnapshot::encodeList({workspace});
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->contains('\n'));
    EXPECT_FALSE(bytes->contains("null"));
    const auto decoded = WorkspaceSnapshot::decodeList(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->first(), workspace);
    EXPECT_DOUBLE_EQ(QJsonDocument::fromJson(*bytes).array().first().toObject().value("updatedAt").toDouble(), 86400);

    WorkspaceSnapshot later = workspace;
    later.updatedAt = later.updatedAt.addMSecs(1);
    EXPECT_NE(later, workspace);

    WorkspaceSnapshot infinite = workspace;
    infinite.leftPaneWidth = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(WorkspaceSnapshot::encodeList({workspace, infinite}));

    const WorkspaceSetSnapshot emptySet{"S", "Set", {}, 0, workspace.createdAt, workspace.updatedAt};
    const auto sets = WorkspaceSetSnapshot::encodeList({emptySet});
    ASSERT_TRUE(sets);
    EXPECT_EQ(WorkspaceSetSnapshot::decodeList(*sets), QList<WorkspaceSetSnapshot>{emptySet});
}

} // namespace
