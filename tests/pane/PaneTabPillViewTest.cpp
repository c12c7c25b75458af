#include "model/ui/ApplicationAppearance.h"
#include "pane/PaneChromeColors.h"
#include "pane/PaneHoverCircleButton.h"
#include "pane/PaneTabPillView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

struct LookCase
{
    const char *name;
    bool dragImage;
    bool springLoad;
    bool selected;
    bool paneActive;
    bool hovered;
    PaneTabPillView::Look look;
};

// The first look that applies wins: drag image over spring-load target over selection over hover.
TEST(PaneTabPillViewTest, SixLooks)
{
    PaneTabPillView pill;
    pill.resize(130, 20);
    const LookCase cases[] = {
        {"plain", false, false, false, true, false, PaneTabPillView::Look::plain},
        {"hovered", false, false, false, true, true, PaneTabPillView::Look::hovered},
        {"selected, pane inactive", false, false, true, false, true, PaneTabPillView::Look::selected},
        {"selected, pane active", false, false, true, true, false, PaneTabPillView::Look::selectedActive},
        {"spring-load over selection", false, true, true, true, true, PaneTabPillView::Look::springLoadTarget},
    };
    for (const LookCase &c : cases) {
        pill.setSelected(c.selected);
        pill.setPaneActive(c.paneActive);
        pill.setPointerInside(c.hovered);
        pill.setSpringLoadingHighlighted(c.springLoad);
        pill.updateAppearance();
        EXPECT_EQ(pill.look(), c.look) << c.name;
    }
    const QPalette palette = pill.palette();
    pill.setSpringLoadingHighlighted(false);
    pill.setSelected(true);
    pill.setPaneActive(true);
    EXPECT_EQ(pill.titleColor(), PaneChromeColors::link(palette));
    EXPECT_EQ(pill.borderWidth(), 0);
    pill.setSpringLoadingHighlighted(true);
    EXPECT_EQ(pill.borderWidth(), 1);
    EXPECT_EQ(pill.borderColor(), PaneChromeColors::accent(palette, 0.65));
    pill.setSpringLoadingHighlighted(false);
    pill.setSelected(false);
    pill.setPointerInside(false);
    EXPECT_EQ(pill.backgroundColor(), QColor(Qt::transparent));
    EXPECT_EQ(pill.titleColor(), PaneChromeColors::secondaryLabel(palette));
}

TEST(PaneTabPillViewTest, CloseButtonShowsOnlyUnderThePointerWhenClosingIsAllowed)
{
    PaneTabPillView pill;
    pill.resize(130, 20);
    pill.show();
    int closes = 0;
    pill.onClose = [&] { ++closes; };
    pill.setPointerInside(true);
    EXPECT_TRUE(pill.closeButton()->isVisible());
    pill.closeButton()->setPointerInside(true);
    pill.closeButton()->click();
    EXPECT_EQ(closes, 1);
    pill.setPointerInside(false);
    EXPECT_FALSE(pill.closeButton()->isVisible());
    EXPECT_FALSE(pill.closeButton()->isPointerInside()) << "no stale hover fill when it shows again";
    pill.setShowsClose(false);
    pill.setPointerInside(true);
    EXPECT_FALSE(pill.closeButton()->isVisible());
    EXPECT_FALSE(pill.closeButton()->isEnabled());
}

TEST(PaneTabPillViewTest, DragImageIsTheNeutralLookEvenForAnEmptyPill)
{
    PaneTabPillView pill;
    pill.resize(0, 0);
    pill.setSelected(true);
    const QPixmap image = pill.makeDragImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 1);
    EXPECT_EQ(pill.look(), PaneTabPillView::Look::selectedActive) << "the drag look is only for the image";
}

TEST(PaneTabPillViewTest, SecondaryClickShowsTheProvidedMenuOrNone)
{
    PaneTabPillView pill;
    int shown = 0;
    pill.menuRunner = [&](QMenu &, const QPoint &) { ++shown; };
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&pill, &event);
    EXPECT_EQ(shown, 0);
    pill.contextMenuProvider = [] { return new QMenu; };
    QApplication::sendEvent(&pill, &event);
    EXPECT_EQ(shown, 1);
}

TEST(PaneTabPillViewTest, ColoursFollowThePalette)
{
    PaneTabPillView pill;
    pill.setSelected(true);
    pill.setPaneActive(false);
    pill.setPalette(ApplicationAppearance::lightPalette());
    const QColor light = pill.backgroundColor();
    pill.setPalette(ApplicationAppearance::darkPalette());
    const QColor dark = pill.backgroundColor();
    EXPECT_NE(light, dark);
    EXPECT_EQ(dark, PaneChromeColors::separator(ApplicationAppearance::darkPalette(), 0.06));
}

} // namespace
