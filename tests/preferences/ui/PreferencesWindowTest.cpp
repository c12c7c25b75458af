#include "PreferencesUiFixture.h"

#include "model/ui/ApplicationAppearance.h"
#include "platform/L10n.h"
#include "preferences/PreferencesTabModel.h"
#include "preferences/ui/PreferencesFileTemplateView.h"
#include "preferences/ui/PreferencesGeneralView.h"
#include "preferences/ui/PreferencesNavigationSidebar.h"
#include "preferences/ui/PreferencesNotificationsView.h"
#include "preferences/ui/PreferencesRootView.h"
#include "preferences/ui/PreferencesSidebarView.h"
#include "preferences/ui/PreferencesWindowController.h"
#include "support/ui/Snapshot.h"
#include "support/EventLoop.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QTest>

namespace {

class PreferencesWindowTest : public PreferencesUiFixture
{
protected:
    // The window owns its controller; the test keeps the window.
    PreferencesWindowController *makeController()
    {
        PreferencesWindowController *controller
            = PreferencesWindowController::create(&notifications, PreferencesRootView::Services{&alerts, {}});
        window.reset(controller->window());
        return controller;
    }

    static QModelIndex rowOf(PreferencesNavigationSidebar *list, PreferencesTab tab)
    {
        return list->model()->index(PreferencesTabModel::rowOf(tab), 0);
    }

    static std::optional<PreferencesTab> highlighted(PreferencesNavigationSidebar *list)
    {
        const QModelIndexList rows = list->selectionModel()->selectedIndexes();
        if (rows.size() != 1)
            return std::nullopt;
        return PreferencesTabModel::tabAt(rows.first().row());
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(PreferencesWindowTest, WindowKeepsItsMinimumSizeAndThePageAcrossClosing)
{
    auto controller = makeController();
    EXPECT_EQ(PreferencesWindowController::of(window.get()), controller);
    EXPECT_EQ(window->size(), QSize(860, 460));
    EXPECT_EQ(window->minimumSize(), QSize(860, 390));
    EXPECT_EQ(window->windowTitle(), L10n::text(QStringLiteral("window.preferences.title")));

    controller->show();
    controller->store().setSelectedTab(PreferencesTab::fileTemplate);
    window->close();
    EXPECT_FALSE(window->isVisible());
    controller->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller->rootView()->shownTab(), PreferencesTab::fileTemplate);
    EXPECT_NE(qobject_cast<PreferencesFileTemplateView *>(controller->rootView()->currentPage()), nullptr);
}

// Escape closes the window, as settings windows close here, unless an open control takes it.
TEST_F(PreferencesWindowTest, EscapeClosesTheWindowUnlessAControlTakesIt)
{
    auto controller = makeController();
    controller->show();
    auto *list = controller->rootView()->findChild<PreferencesNavigationSidebar *>();
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    controller->show();
    QComboBox *combo = nullptr;
    for (QComboBox *candidate : controller->rootView()->findChildren<QComboBox *>())
        combo = combo ? combo : (candidate->isVisible() ? candidate : nullptr);
    ASSERT_NE(combo, nullptr) << "the first page shows a pop-up menu";
    combo->showPopup();
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(window->isVisible()) << "Escape closed the open menu, not the window";
}

// Scrolling the page over a pop-up menu leaves the menu as it is and passes the wheel on to the
// page (an ignored wheel event goes to the parents); the menu's value changes by the wheel only
// once the user has put the focus into it.
TEST_F(PreferencesWindowTest, TheWheelPassesUnfocusedControlsOnToThePage)
{
    auto controller = makeController();
    controller->store().setSelectedTab(PreferencesTab::general);
    controller->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QComboBox *box = controller->rootView()->currentPage()->findChildren<QComboBox *>().value(0);
    ASSERT_NE(box, nullptr);
    const int index = box->currentIndex();
    const auto turnWheel = [box](int delta) {
        const QPointF centre = QRectF(box->rect()).center();
        QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        return wheel.isAccepted();
    };

    EXPECT_FALSE(turnWheel(-120)) << "the wheel goes on to the page";
    EXPECT_EQ(box->currentIndex(), index);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus) << "the wheel itself gives no focus";

    box->setFocus();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(box->hasFocus()); }));
    EXPECT_TRUE(turnWheel(index + 1 < box->count() ? -120 : 120));
    EXPECT_NE(box->currentIndex(), index);
}

TEST_F(PreferencesWindowTest, NavigationListKeepsItsWidthWhenTheWindowIsNarrow)
{
    auto controller = makeController();
    controller->show();
    controller->window()->resize(400, 300); // below the minimum: the window refuses
    drainEvents();
    EXPECT_EQ(controller->rootView()->navigation()->width(), 200);
    EXPECT_GE(controller->window()->width(), 860);
}

TEST_F(PreferencesWindowTest, ChoosingARowShowsThePageOneTurnLater)
{
    auto controller = makeController();
    controller->show();
    PreferencesNavigationSidebar *list = controller->rootView()->navigation();
    PreferencesStore &store = controller->store();
    ASSERT_EQ(highlighted(list), PreferencesTab::general);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rowOf(list, PreferencesTab::sidebar)).center());
    EXPECT_EQ(store.selectedTab(), PreferencesTab::general) << "written back a turn later";
    drainEvents();
    EXPECT_EQ(store.selectedTab(), PreferencesTab::sidebar);
    EXPECT_NE(qobject_cast<PreferencesSidebarView *>(controller->rootView()->currentPage()), nullptr);

    // Clicking the page already shown keeps the very same page.
    QWidget *page = controller->rootView()->currentPage();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rowOf(list, PreferencesTab::sidebar)).center());
    drainEvents();
    EXPECT_EQ(controller->rootView()->currentPage(), page);
}

TEST_F(PreferencesWindowTest, DeselectingKeepsThePageHighlighted)
{
    auto controller = makeController();
    controller->show();
    PreferencesNavigationSidebar *list = controller->rootView()->navigation();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRect(rowOf(list, PreferencesTab::general)).center());
    drainEvents();
    EXPECT_EQ(highlighted(list), PreferencesTab::general);
    EXPECT_EQ(controller->store().selectedTab(), PreferencesTab::general);
    EXPECT_NE(qobject_cast<PreferencesGeneralView *>(controller->rootView()->currentPage()), nullptr);
}

TEST_F(PreferencesWindowTest, SelectedTabSetFromOutsideMovesListAndPage)
{
    auto controller = makeController();
    controller->show();
    controller->showNotificationsPage();
    PreferencesNavigationSidebar *list = controller->rootView()->navigation();
    EXPECT_EQ(highlighted(list), PreferencesTab::notifications);
    EXPECT_NE(qobject_cast<PreferencesNotificationsView *>(controller->rootView()->currentPage()), nullptr);
    drainEvents();
    EXPECT_EQ(controller->store().selectedTab(), PreferencesTab::notifications) << "the list writes nothing back";
}

// Pictures of every page in both appearances, for a person to look at.
TEST_F(PreferencesWindowTest, PagesRenderInLightAndDark)
{
    settings().setFileTemplates(FileTemplate::builtIns());
    auto controller = makeController();
    controller->show();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette());
        for (PreferencesTab tab : allPreferencesTabs()) {
            controller->store().setSelectedTab(tab);
            if (tab == PreferencesTab::fileTemplate)
                controller->store().setSelectedTemplateIndex(1);
            drainEvents();
            ASSERT_NE(controller->rootView()->currentPage(), nullptr);
            snapshotWidget(controller->window(), QStringLiteral("preferences-%1-%2").arg(rawValue(tab),
                                                                                         dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }
}

} // namespace
