#include "model/ui/ApplicationAppearance.h"
#include "pane/PaneHeaderView.h"
#include "pane/PaneTabPillView.h"
#include "pane/PathBarView.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "support/ui/Snapshot.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Pictures of the header in both modes, the six pill looks and the path bar, in light and dark,
// written when VELLUMARCH_SNAPSHOT_DIR is set, for a person to look at.
class PaneChromeSnapshotTest : public ::testing::TestWithParam<bool>
{
protected:
    QPalette palette() const { return GetParam() ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette(); }
    QString suffix() const { return GetParam() ? QStringLiteral("-dark") : QStringLiteral("-light"); }

    TempTree tree;
    FakeTime time;
};

TEST_P(PaneChromeSnapshotTest, HeaderInBothModes)
{
    QWidget window;
    window.setPalette(palette());
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QUrl folder = QUrl::fromLocalFile(tree.folder("Projects/Vellumarch"));

    auto *single = new PaneHeaderView(&window, &time, &time);
    single->updateFolderButton(folder, std::nullopt);
    single->updateTabs({{"a", "Vellumarch", std::nullopt}}, QStringLiteral("a"));
    auto *tabs = new PaneHeaderView(&window, &time, &time);
    tabs->setIsActivePane(true);
    tabs->updateFolderButton(folder, std::nullopt);
    tabs->updateTabs({{"a", "Vellumarch", std::nullopt}, {"b", "Downloads", std::nullopt}, {"c", "Documents", std::nullopt}},
                     QStringLiteral("a"));
    auto *full = new PaneHeaderView(&window, &time, &time);
    full->updateFolderButton(folder, std::nullopt);
    full->updateTabs({{"a", "One", {}}, {"b", "Two", {}}, {"c", "Three", {}}, {"d", "Four", {}}, {"e", "Five", {}}},
                     QStringLiteral("c"));
    for (PaneHeaderView *header : {single, tabs, full}) {
        header->setFixedSize(480, 26);
        layout->addWidget(header);
    }
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(single->isTabMode());
    EXPECT_TRUE(full->isTabMode());
    snapshotWidget(&window, "pane-header" + suffix());
}

TEST_P(PaneChromeSnapshotTest, SixPillLooks)
{
    QWidget window;
    window.setPalette(palette());
    window.setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, palette().color(QPalette::Base));
    window.setPalette(background);
    auto *layout = new QVBoxLayout(&window);
    layout->setSpacing(4);
    const auto addPill = [&](const QString &title, auto configure) {
        auto *pill = new PaneTabPillView(&window);
        pill->setTitle(title);
        pill->setFixedSize(150, 20);
        configure(*pill);
        pill->updateAppearance();
        layout->addWidget(pill);
        return pill;
    };
    addPill("Plain", [](PaneTabPillView &) {});
    addPill("Hovered", [](PaneTabPillView &p) { p.setPointerInside(true); });
    addPill("Selected", [](PaneTabPillView &p) {
        p.setSelected(true);
        p.setPaneActive(false);
    });
    addPill("Selected, active pane", [](PaneTabPillView &p) { p.setSelected(true); });
    addPill("Spring-load target", [](PaneTabPillView &p) { p.setSpringLoadingHighlighted(true); });
    auto *source = addPill("Drag image", [](PaneTabPillView &p) { p.setSelected(true); });
    window.show();
    QApplication::processEvents();
    auto *dragImage = new QLabel(&window);
    dragImage->setPixmap(source->makeDragImage());
    layout->replaceWidget(source, dragImage);
    source->hide();
    QApplication::processEvents();
    snapshotWidget(&window, "pane-tab-pills" + suffix());
}

TEST_P(PaneChromeSnapshotTest, PathBar)
{
    PathBarView bar;
    bar.setPalette(palette());
    bar.resize(480, 24);
    bar.setCurrentURL(QUrl::fromLocalFile(tree.folder("Projects/Vellumarch/src")));
    bar.updatePathComponents();
    bar.show();
    QApplication::processEvents();
    snapshotWidget(&bar, "path-bar" + suffix());
    bar.resize(200, 24);
    bar.updatePathComponents();
    QApplication::processEvents();
    snapshotWidget(&bar, "path-bar-narrow" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Appearances, PaneChromeSnapshotTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
