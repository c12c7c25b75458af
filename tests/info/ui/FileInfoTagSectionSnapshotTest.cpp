// The info window's tag section over two tagged files, showing and editing, in the light and the
// dark palette. Written as PNGs for a person to look at when VELLUMARCH_SNAPSHOT_DIR is set.
#include "info/FileInfoPanelViewModel.h"
#include "info/ui/FileInfoTagSectionView.h"

#include "model/ui/ApplicationAppearance.h"
#include "platform/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/ui/Snapshot.h"
#include "tags/TagAttribute.h"

#include <QApplication>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace {

TEST(FileInfoTagSectionSnapshotTest, SectionInBothPalettes)
{
    TempTree tree;
    const QByteArray probe = QFile::encodeName(tree.file(QStringLiteral(".probe")));
    if (::setxattr(probe.constData(), "user.vellumarch.probe", "1", 1, 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
    QApplication::setStyle(QStringLiteral("fusion"));
    UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
    const QString first = tree.file("a.txt", "x");
    const QString second = tree.file("b.txt", "x");
    ASSERT_EQ(TagAttribute::write(QFile::encodeName(first), {"Red", "Blue", "Project Atlas", "Home", "Invoices 2024"}), 0);
    ASSERT_EQ(TagAttribute::write(QFile::encodeName(second), {"Red", "project atlas", "Home", "Invoices 2024"}), 0);

    for (const auto &[suffix, palette] : {std::pair{QStringLiteral("light"), ApplicationAppearance::lightPalette()},
                                          std::pair{QStringLiteral("dark"), ApplicationAppearance::darkPalette()}}) {
        QApplication::setPalette(palette);
        FileInfoPanelViewModel model({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        model.reload();
        ASSERT_TRUE(waitUntil([&] { return model.hasLoaded(); }));
        QWidget window;
        window.setAutoFillBackground(true);
        FileInfoTagSectionView section(&model, &window);
        section.setGeometry(16, 16, 328, 140);
        window.resize(360, 172);
        window.show();
        drainEvents();
        EXPECT_EQ(model.tagState().tagNames, (QStringList{"Project Atlas", "Home", "Invoices 2024"}));
        snapshotWidget(&window, "info-tags-" + suffix);
        section.beginEditing();
        drainEvents();
        snapshotWidget(&window, "info-tags-editing-" + suffix);
    }
}

} // namespace
