#include "PaneFixture.h"

#include "model/ui/AppearanceLayerView.h"
#include "model/ui/ApplicationAppearance.h"
#include "views/IconViewController.h"

#include "support/ui/Snapshot.h"

#include <QApplication>
#include <QStyleFactory>

namespace {

// Pictures of a pane in each view, active and inactive, light and dark, for a person to look at
// (written when VELLUMARCH_SNAPSHOT_DIR is set). What they show is checked by the other tests.
TEST_F(PaneFixture, RendersEveryViewActiveAndInactiveInLightAndDark)
{
    tree.folder(QStringLiteral("Documents"));
    tree.folder(QStringLiteral("Pictures"));
    tree.file(QStringLiteral("notes.txt"), "notes");
    tree.file(QStringLiteral("report.pdf"));
    tree.file(QStringLiteral("archive.zip"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette());
        for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
            for (const bool active : {true, false}) {
                auto pane = makePane({}, active);
                pane->viewModel()->changeViewMode(mode);
                ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == mode; }));
                drainEvents();
                pane->selectURLsInCurrentView({url(QStringLiteral("notes.txt"))}, false, false);
                time.advance(500);
                drainEvents();
                EXPECT_EQ(pane->activeIndicatorView()->isVisible(), active);
                const QString name = QStringLiteral("pane-%1-%2-%3")
                                         .arg(mode == ViewMode::list ? QStringLiteral("list")
                                              : mode == ViewMode::icon ? QStringLiteral("icon")
                                                                       : QStringLiteral("column"),
                                              active ? QStringLiteral("active") : QStringLiteral("inactive"),
                                              dark ? QStringLiteral("dark") : QStringLiteral("light"));
                snapshotWidget(pane.get(), name);
                owner.panes.clear();
            }
        }
    }
}

} // namespace
