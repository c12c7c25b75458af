// Our binary property lists against an independent implementation: Python's plistlib.
#include "TagStorageFixture.h"

#include "support/OutsideTool.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// One run of Python per call: argv[1] is a JSON object {"read": [paths], "write": {path: entries}}.
// Every path of "write" gets its entries as the attribute, written by plistlib as a binary
// property list; then the attribute of every path of "read" is decoded with plistlib and printed
// as a JSON list of entry lists.
const char *const kScript = R"(
import json, os, plistlib, sys
name = 'user.com.apple.metadata:_kMDItemUserTags'
job = json.loads(sys.argv[1])
for path, entries in job.get('write', {}).items():
    os.setxattr(path, name, plistlib.dumps(entries, fmt=plistlib.FMT_BINARY))
result = []
for path in job.get('read', []):
    data = os.getxattr(path, name)
    assert data.startswith(b'bplist00')
    result.append(plistlib.loads(data, fmt=plistlib.FMT_BINARY))
print(json.dumps(result))
)";

class TagPlistInteropTest : public TagStorageFixture
{
protected:
    void SetUp() override
    {
        TagStorageFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        python = OutsideTool::debianPython();
        if (python.isEmpty())
            GTEST_SKIP() << "Debian's python3 (/usr/bin/python3) is not installed";
    }

    // Writes lists to the paths of toWrite with plistlib, then reads toRead back with it.
    std::vector<QStringList> runPython(const QStringList &toRead,
                                       const std::vector<std::pair<QString, QStringList>> &toWrite = {})
    {
        QJsonObject writes;
        for (const auto &[path, entries] : toWrite)
            writes.insert(path, QJsonArray::fromStringList(entries));
        const QJsonObject job{{"read", QJsonArray::fromStringList(toRead)}, {"write", writes}};
        const OutsideTool plistlib = OutsideTool::run(
            python, {QStringLiteral("-c"), QString::fromUtf8(kScript),
                     QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact))});
        EXPECT_TRUE(plistlib.succeeded()) << plistlib.failure().toStdString();
        std::vector<QStringList> lists;
        for (const QJsonValue &list : QJsonDocument::fromJson(plistlib.output()).array()) {
            QStringList entries;
            for (const QJsonValue &entry : list.toArray())
                entries.append(entry.toString());
            lists.push_back(entries);
        }
        return lists;
    }

    QString python;
};

TEST_F(TagPlistInteropTest, BothSidesReadWhatTheOtherWrites)
{
    const std::vector<QStringList> lists = {
        {QStringLiteral("Red\n6"), QStringLiteral("Work"), QStringLiteral("Blue\n4")},
        {QStringLiteral("仕事\n3"), QStringLiteral("赤"), QStringLiteral("日本語のとても長いタグの名前")},
        {QStringLiteral("Café"), QStringLiteral("naïve\n2"), QStringLiteral("😀 emoji")},
        {},
    };
    QStringList ours;
    std::vector<std::pair<QString, QStringList>> theirs;
    for (size_t i = 0; i < lists.size(); ++i) {
        ours.append(newFile(QStringLiteral("ours%1").arg(i)));
        ASSERT_EQ(TagAttribute::write(QFile::encodeName(ours.back()), lists[i]), 0);
        theirs.emplace_back(newFile(QStringLiteral("theirs%1").arg(i)), lists[i]);
    }
    EXPECT_EQ(runPython(ours, theirs), lists);
    for (size_t i = 0; i < lists.size(); ++i) {
        const TagAttribute::ReadResult read = TagAttribute::read(QFile::encodeName(theirs[i].first));
        EXPECT_EQ(read.status, TagAttribute::Status::Ok);
        EXPECT_EQ(read.entries, lists[i]) << lists[i].join('|').toStdString();
    }
}

TEST_F(TagPlistInteropTest, TagsWrittenElsewhereAreReadAndKept)
{
    const QString path = newFile();
    runPython({}, {{path, {QStringLiteral("仕事\n3"), QStringLiteral("Red\n6"), QStringLiteral("Home")}}});
    const QUrl url = QUrl::fromLocalFile(path);
    EXPECT_EQ(TagManager::shared().tagColors(url), TagColorList{TagColor::Red});
    EXPECT_EQ(TagManager::shared().additionalTagNames(url), QStringList{QStringLiteral("Home")});

    ASSERT_TRUE(TagManager::shared().setTags({QStringLiteral("仕事"), QStringLiteral("緑")}, url));
    const std::vector<QStringList> expected = {{QStringLiteral("仕事\n3"), QStringLiteral("緑\n2")}};
    EXPECT_EQ(runPython({path}), expected);
}

} // namespace
