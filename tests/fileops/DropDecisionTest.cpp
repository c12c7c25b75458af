#include "fileops/DropDecision.h"

#include "fileops/DragVolumes.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

using Operation = DropDecision::Operation;

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;

QUrl url(const char *path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

// Volumes by path prefix: /a is volume 1, /b volume 2, /bad cannot be read.
std::optional<dev_t> fakeDevice(const QByteArray &path, bool)
{
    if (path.startsWith("/bad"))
        return std::nullopt;
    return path.startsWith("/b") ? dev_t(2) : dev_t(1);
}

struct Case
{
    const char *name;
    QList<const char *> dragged;
    const char *destination;
    Qt::KeyboardModifiers keys;
    bool ownView;
    bool dropZoneMode;
    bool listRules;
    Operation expected;
};

class DropDecisionTest : public testing::TestWithParam<Case>
{
};

TEST_P(DropDecisionTest, ChoosesTheOperation)
{
    const Case &c = GetParam();
    const QString dropZone = QStringLiteral("/a/DropZone");
    int probes = 0;
    DragVolumes volumes([&](const QByteArray &path, bool follow) {
        ++probes;
        return fakeDevice(path, follow);
    });
    DropDecision::Input input;
    for (const char *path : c.dragged)
        input.draggedFiles << url(path);
    input.canImport = true;
    input.destination = url(c.destination);
    input.modifiers = c.keys;
    input.sourceIsOwnView = c.ownView;
    input.dropZoneMode = c.dropZoneMode;
    input.aliasAndDropZoneRules = c.listRules;
    EXPECT_EQ(DropDecision::decide(input, volumes, dropZone), c.expected);
    // Asked again during the same drag, the volumes are not read again.
    const int first = probes;
    EXPECT_EQ(DropDecision::decide(input, volumes, dropZone), c.expected);
    EXPECT_EQ(probes, first);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DropDecisionTest,
    testing::Values(
        Case{"SameVolumeMoves", {"/a/x"}, "/a/dst", none, false, false, true, Operation::move},
        Case{"SameVolumeCtrlCopies", {"/a/x"}, "/a/dst", ctrl, false, false, true, Operation::copy},
        Case{"OtherVolumeCopies", {"/a/x"}, "/b/dst", none, false, false, true, Operation::copy},
        Case{"OtherVolumeShiftMoves", {"/a/x"}, "/b/dst", shift, false, false, true, Operation::move},
        Case{"CtrlShiftMakesAliasesInTheList", {"/a/x"}, "/a/dst", both, false, false, true, Operation::alias},
        Case{"CtrlShiftInTheGridCopiesOnOneVolume", {"/a/x"}, "/a/dst", both, false, false, false, Operation::copy},
        Case{"CtrlShiftInTheGridMovesAcrossVolumes", {"/a/x"}, "/b/dst", both, false, false, false, Operation::move},
        Case{"UnreadableItemVolumeCopies", {"/bad/x"}, "/a/dst", none, false, false, true, Operation::copy},
        Case{"UnreadableDestinationVolumeCopies", {"/a/x"}, "/bad/dst", none, false, false, true, Operation::copy},
        Case{"MixedDragOnTwoVolumesCopies", {"/a/x", "/b/y"}, "/a/dst", none, false, false, true, Operation::copy},
        Case{"MixedDragLedBySameVolumeCopies", {"/b/y", "/a/x"}, "/b/dst", none, false, false, true, Operation::copy},
        Case{"FromTheDropZoneMovesAcrossVolumes", {"/a/DropZone/x"}, "/b/dst", ctrl, false, false, true,
             Operation::move},
        Case{"FromTheDropZoneInTheGridFollowsTheVolumes", {"/a/DropZone/x"}, "/b/dst", none, false, false, false,
             Operation::copy},
        Case{"PartlyFromTheDropZoneFollowsTheVolumes", {"/a/DropZone/x", "/b/y"}, "/b/dst", none, false, false, true,
             Operation::copy},
        Case{"ASiblingOfTheDropZoneIsNotInIt", {"/a/DropZone2/x"}, "/b/dst", none, false, false, true,
             Operation::copy},
        Case{"DropZonePaneMovesFromOurViews", {"/b/x"}, "/a/DropZone", none, true, true, true, Operation::move},
        Case{"DropZonePaneCopiesFromElsewhere", {"/a/x"}, "/a/DropZone", none, false, true, true, Operation::copy},
        Case{"DropZonePaneCtrlCopies", {"/a/x"}, "/a/DropZone", ctrl, true, true, false, Operation::copy},
        Case{"DropZonePaneGridMovesFromOurViews", {"/a/x"}, "/a/DropZone", shift, true, true, false, Operation::move},
        Case{"AFolderOntoItselfIsRefused", {"/a/x"}, "/a/x", none, true, false, true, Operation::none},
        Case{"AFolderIntoItsChildIsRefused", {"/a/y", "/a/x"}, "/a/x/sub", ctrl, true, false, true, Operation::none},
        Case{"ASiblingWithALongerNameIsNoChild", {"/a/x"}, "/a/x2", none, true, false, true, Operation::move},
        Case{"IntoItselfIsRefusedInTheDropZonePane", {"/a/DropZone"}, "/a/DropZone", none, true, true, true,
             Operation::none}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(DropDecisionImport, ContentWithoutFilesIsCopiedWhateverTheKeys)
{
    const QString dropZone = QStringLiteral("/a/DropZone");
    DragVolumes volumes(fakeDevice);
    DropDecision::Input input;
    input.destination = url("/a/dst");
    for (const Qt::KeyboardModifiers keys : {none, ctrl, shift, both}) {
        input.modifiers = keys;
        input.canImport = true;
        EXPECT_EQ(DropDecision::decide(input, volumes, dropZone), Operation::copy);
        input.canImport = false;
        EXPECT_EQ(DropDecision::decide(input, volumes, dropZone), Operation::none);
    }
}

TEST(DragVolumesTest, ResetReadsTheVolumesAgain)
{
    QHash<QByteArray, dev_t> devices{{"/x", 1}, {"/dst", 1}};
    DragVolumes volumes([&](const QByteArray &path, bool) -> std::optional<dev_t> { return devices.value(path); });
    EXPECT_TRUE(volumes.allOnVolumeOf({url("/x")}, url("/dst")));
    devices["/x"] = 2;
    EXPECT_TRUE(volumes.allOnVolumeOf({url("/x")}, url("/dst")));
    volumes.reset();
    EXPECT_FALSE(volumes.allOnVolumeOf({url("/x")}, url("/dst")));
}

} // namespace
