// The smart-rename sheet's content over a few files, with changes and a conflict, in the light
// and the dark palette. Written as PNGs for a person to look at when VELLUMARCH_SNAPSHOT_DIR is
// set.
#include "rename/ui/SmartRenameViewController.h"

#include "model/ui/ApplicationAppearance.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/UserDefaults.h"
#include "rename/SmartRenameFolderListing.h"
#include "rename/SmartRenamePreviewModel.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/ui/Snapshot.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

TEST(SmartRenameSnapshotTest, SheetInBothPalettes)
{
    QApplication::setStyle(QStringLiteral("fusion"));
    UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
    TempTree tree;
    SmartRenameSourceItems items;
    for (const char *name : {"IMG_0001 draft.jpg", "IMG_0002 draft.jpg", "IMG_0003.jpg", "Notes draft.txt"})
        items.append({FilePath::toUrl(QFile::encodeName(tree.file(name, "x"))), QString::fromUtf8(name),
                      QIcon::fromTheme(QStringLiteral("image-x-generic")), false});
    tree.file("Notes final.txt", "taken");
    SmartRenameRules rules;
    rules.replace = {true, QStringLiteral(" draft"), QStringLiteral(" final"), false};
    rules.number = {true, 1, 3, SmartRenameRules::Position::before};
    rules.addText = {true, QStringLiteral("-"), SmartRenameRules::Position::before};

    for (const auto &[suffix, palette] : {std::pair{QStringLiteral("light"), ApplicationAppearance::lightPalette()},
                                          std::pair{QStringLiteral("dark"), ApplicationAppearance::darkPalette()}}) {
        QApplication::setPalette(palette);
        SmartRenameViewController sheet(items, [](const SmartRenamePreviewResults &) {});
        ASSERT_TRUE(waitUntil([&] { return sheet.folderListing()->isComplete(); }));
        sheet.setRules(rules);
        sheet.resize(1100, 420);
        sheet.show();
        drainEvents();
        ASSERT_EQ(sheet.previewModel()->outcome().conflictCount, 0)
            << "Notes draft.txt becomes 004-Notes final.txt, not the taken name";
        snapshotWidget(&sheet, "smart-rename-" + suffix);

        SmartRenameRules clash = rules;
        clash.number.enabled = false;
        clash.addText.enabled = false;
        sheet.setRules(clash);
        drainEvents();
        EXPECT_EQ(sheet.previewModel()->outcome().conflictCount, 1);
        EXPECT_FALSE(sheet.executeButton()->isEnabled());
        snapshotWidget(&sheet, "smart-rename-conflict-" + suffix);
    }
}

} // namespace
