#include "window/MainWindowController.h"

#include "WindowFixture.h"

#include "pane/PaneFileView.h"
#include "window/VellumarchWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Where the keyboard focus goes in a shown main window when the widget holding it goes away.
class WindowFocusTest : public WindowFixture
{
protected:
    std::unique_ptr<MainWindowController> controller;

    void SetUp() override
    {
        WindowFixture::SetUp();
        tree.file(QStringLiteral("a.txt"));
        controller = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
        ASSERT_TRUE(pane()->viewModel()->navigate(url(tree.root()), true));
        controller->showWindow();
        QApplication::setActiveWindow(controller->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
        ASSERT_TRUE(waitUntil([&] { return fileView() && inFileView(QApplication::focusWidget()); }));
    }

    void TearDown() override
    {
        controller.reset();
        WindowFixture::TearDown();
    }

    PaneContainerViewController *pane() const
    {
        return qobject_cast<PaneContainerWindowPane *>(controller->activePane())->container();
    }
    PaneFileView *fileView() const { return pane()->fileView(); }
    bool inFileView(const QWidget *widget) const
    {
        return widget && fileView() && fileView()->widget()->isAncestorOf(widget);
    }
};

// A button that held the focus is hidden or disabled (as the column preview's Remove All Tags
// is, once the tags are gone): the keys go to the active pane's view, not along the window's
// chain to the toolbar's search field. A Tab from a button that stays still walks the chain.
TEST_F(WindowFocusTest, TheFocusOfAWidgetThatGoesReachesTheActivePanesView)
{
    enum class Going { hidden, disabled, stays };
    struct Case
    {
        const char *name;
        Going going;
    };
    const Case cases[] = {{"hidden", Going::hidden}, {"disabled", Going::disabled}, {"Tab", Going::stays}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *button = new QPushButton(QStringLiteral("Act"), controller->window());
        button->show();
        button->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }));
        switch (c.going) {
        case Going::hidden:
            button->hide();
            break;
        case Going::disabled:
            button->setEnabled(false);
            break;
        case Going::stays:
            QTest::keyClick(button, Qt::Key_Tab);
            break;
        }
        drainEvents();
        if (c.going == Going::stays) {
            // Tab from a control that is none of the window's stops goes to the first stop, the
            // left pane's view (the active pane here).
            EXPECT_FALSE(button->hasFocus());
            EXPECT_TRUE(inFileView(QApplication::focusWidget())) << "Tab goes along the window's stops";
        } else {
            EXPECT_TRUE(inFileView(QApplication::focusWidget()));
            EXPECT_FALSE(controller->searchField()->hasFocus());
        }
        delete button;
        pane()->focusFileView();
        ASSERT_TRUE(waitUntil([&] { return inFileView(QApplication::focusWidget()); }));
    }
}

// The view is asked for the focus while it does not show yet (a workspace just replaced the tab)
// and the window is activated meanwhile (the question that asked closed): the window passes over
// the hidden view, and the view takes the focus once it shows instead of leaving it to the
// toolbar's search field.
TEST_F(WindowFocusTest, AViewAskedForTheFocusWhileHiddenTakesItOnceItShows)
{
    QWidget other;
    other.resize(200, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    fileView()->widget()->hide();
    pane()->focusFileView();
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
    drainEvents();
    fileView()->widget()->show();
    drainEvents();
    EXPECT_TRUE(inFileView(QApplication::focusWidget()));
    EXPECT_FALSE(controller->searchField()->hasFocus());
}

} // namespace
