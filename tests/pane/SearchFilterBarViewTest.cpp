#include "model/ui/ApplicationAppearance.h"
#include "pane/PaneChromeColors.h"
#include "pane/SearchFilterBarView.h"
#include "pane/SearchFilterBarViewDelegate.h"
#include "platform/L10n.h"
#include "platform/ui/BusyIndicator.h"
#include "support/ui/Snapshot.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct RecordingBarDelegate final : QObject, SearchFilterBarViewDelegate
{
    QStringList calls;
    void searchFilterBarDidChangeScope(SearchScope scope) override { calls << QStringLiteral("scope %1").arg(int(scope)); }
    void searchFilterBarDidChangeAttributes(SearchAttribute attributes) override
    {
        calls << QStringLiteral("attributes %1").arg(attributes.rawValue());
    }
    void searchFilterBarDidChangeSequentialSearch(bool enabled) override
    {
        calls << QStringLiteral("sequential %1").arg(enabled);
    }
    void searchFilterBarDidRequestClose() override { calls << QStringLiteral("close"); }
};

QToolButton *toggle(SearchFilterBarView &bar, char which)
{
    switch (which) {
    case 'n':
        return bar.nameButton();
    case 'c':
        return bar.contentButton();
    case 't':
        return bar.tagButton();
    default:
        return bar.sequentialButton();
    }
}

// The attribute toggles show exactly the bits of the set.
int shownAttributes(SearchFilterBarView &bar)
{
    return (bar.nameButton()->isChecked() ? 1 : 0) | (bar.contentButton()->isChecked() ? 2 : 0)
           | (bar.tagButton()->isChecked() ? 4 : 0);
}

TEST(SearchFilterBarViewTest, AttributeTogglesNeverLeaveTheSetEmpty)
{
    struct Case { const char *clicks; int expected; QStringList reported; };
    const Case cases[] = {
        {"n", 1, {"attributes 1"}},                              // the only one stays on
        {"c", 3, {"attributes 3"}},
        {"cn", 2, {"attributes 3", "attributes 2"}},
        {"ctn", 6, {"attributes 3", "attributes 7", "attributes 6"}},
        {"ctnc", 4, {"attributes 3", "attributes 7", "attributes 6", "attributes 4"}},
        {"tnt", 4, {"attributes 5", "attributes 4", "attributes 4"}}, // last one refused again
    };
    for (const Case &c : cases) {
        SearchFilterBarView bar;
        RecordingBarDelegate delegate;
        bar.setDelegate(&delegate, &delegate);
        for (const char *click = c.clicks; *click; ++click)
            toggle(bar, *click)->click();
        EXPECT_EQ(bar.currentAttributes().rawValue(), c.expected) << c.clicks;
        EXPECT_EQ(shownAttributes(bar), c.expected) << c.clicks;
        EXPECT_EQ(delegate.calls, c.reported) << c.clicks;
    }
}

TEST(SearchFilterBarViewTest, TheReadingToggleShowsOnlyForAContentSearchInTheFolder)
{
    struct Case { const char *label; std::function<void(SearchFilterBarView &)> act; bool shown; bool checked; };
    const Case cases[] = {
        {"a new bar", [](SearchFilterBarView &) {}, false, true},
        {"content", [](SearchFilterBarView &b) { b.contentButton()->click(); }, true, true},
        {"content, whole computer",
         [](SearchFilterBarView &b) {
             b.contentButton()->click();
             b.scopeButton(SearchScope::thisMac)->click();
         },
         false, true},
        {"switched off, hidden, back in the folder",
         [](SearchFilterBarView &b) {
             b.contentButton()->click();
             b.sequentialButton()->click();
             b.scopeButton(SearchScope::thisMac)->click();
             b.scopeButton(SearchScope::currentFolder)->click();
         },
         true, false},
        {"content deselected",
         [](SearchFilterBarView &b) {
             b.contentButton()->click();
             b.contentButton()->click();
         },
         false, true},
    };
    for (const Case &c : cases) {
        QWidget window;
        auto *bar = new SearchFilterBarView(&window);
        window.show();
        c.act(*bar);
        EXPECT_EQ(bar->sequentialButton()->isVisible(), c.shown) << c.label;
        EXPECT_EQ(bar->sequentialSeparator()->isVisible(), c.shown) << c.label;
        EXPECT_EQ(bar->isSequentialSearchEnabled(), c.checked) << c.label;
        EXPECT_EQ(bar->sequentialButton()->isChecked(), c.checked) << c.label;
    }
}

TEST(SearchFilterBarViewTest, ScopeReadingAndCloseAreReportedWithTheNewValueOnly)
{
    SearchFilterBarView bar;
    RecordingBarDelegate delegate;
    bar.setDelegate(&delegate, &delegate);
    bar.scopeButton(SearchScope::thisMac)->click();
    bar.scopeButton(SearchScope::currentFolder)->click();
    bar.contentButton()->click();
    bar.sequentialButton()->click();
    bar.closeButton()->click();
    EXPECT_EQ(delegate.calls, (QStringList{"scope 1", "scope 0", "attributes 3", "sequential 0", "close"}));
    EXPECT_EQ(bar.currentScope(), SearchScope::currentFolder);
    EXPECT_EQ(bar.currentAttributes(), SearchAttribute::name | SearchAttribute::content);
}

TEST(SearchFilterBarViewTest, WithoutADelegateClicksStillChangeTheBar)
{
    SearchFilterBarView bar;
    {
        RecordingBarDelegate gone;
        bar.setDelegate(&gone, &gone);
    }
    bar.tagButton()->click();
    bar.scopeButton(SearchScope::thisMac)->click();
    bar.closeButton()->click();
    EXPECT_EQ(bar.currentAttributes(), SearchAttribute::name | SearchAttribute::tags);
    EXPECT_EQ(bar.currentScope(), SearchScope::thisMac);
    EXPECT_TRUE(bar.scopeButton(SearchScope::thisMac)->isChecked());
}

TEST(SearchFilterBarViewTest, TheFolderScopeIsNamedAfterTheFolderWhenItHasAName)
{
    struct Case { QString name; QString expected; };
    const Case cases[] = {
        {QString(), L10n::text(QStringLiteral("search.scope.currentFolder"))},
        {QStringLiteral("Projects %2"),
         L10n::format(QStringLiteral("search.scope.currentFolder.namedFormat"), {QStringLiteral("Projects %2")})},
    };
    for (const Case &c : cases) {
        SearchFilterBarView bar;
        bar.currentFolderName = c.name;
        bar.updateScopeLabel();
        EXPECT_EQ(bar.scopeButton(SearchScope::currentFolder)->text(), c.expected);
        EXPECT_EQ(bar.scopeButton(SearchScope::thisMac)->text(), L10n::text(QStringLiteral("search.scope.thisMac")));
    }
    EXPECT_TRUE(L10n::format(QStringLiteral("search.scope.currentFolder.namedFormat"), {QStringLiteral("Projects %2")})
                    .contains(QStringLiteral("Projects %2")));
}

TEST(SearchFilterBarViewTest, ColoursFollowThePalette)
{
    SearchFilterBarView bar;
    for (const QPalette &palette : {ApplicationAppearance::lightPalette(), ApplicationAppearance::darkPalette()}) {
        bar.setPalette(palette);
        EXPECT_EQ(bar.backgroundColor(), PaneChromeColors::controlBackground(palette));
        EXPECT_EQ(bar.separatorColor(), PaneChromeColors::separatorLine(palette));
        EXPECT_EQ(bar.sequentialSeparator()->palette().color(QPalette::Window), PaneChromeColors::separatorLine(palette));
    }
}

// In a narrow pane every choice keeps the size its text needs and the bar cuts the row before its
// spinner and close button, which stay whole at the trailing edge; a wide bar shows every choice.
TEST(SearchFilterBarViewTest, ANarrowBarCutsItsChoicesInsteadOfSqueezingThem)
{
    for (const int width : {180, 320, 700}) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *bar = new SearchFilterBarView(&window);
        bar->currentFolderName = QStringLiteral("Documents");
        bar->updateScopeLabel();
        bar->contentButton()->click(); // the reading toggle shows too
        bar->setFixedHeight(28);
        layout->addWidget(bar);
        window.setFixedWidth(width);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(bar->width(), width);

        const QRect close(bar->closeButton()->mapTo(bar, QPoint()), bar->closeButton()->size());
        EXPECT_EQ(close.right(), width - 8 - 1) << width;
        EXPECT_EQ(bar->closeButton()->visibleRegion(), QRegion(bar->closeButton()->rect())) << width;
        int cut = 0;
        for (QWidget *control : bar->keyboardControls()) {
            auto *button = qobject_cast<QToolButton *>(control);
            const QString label = button->text();
            EXPECT_GE(button->width(), button->sizeHint().width()) << width << " " << label.toStdString();
            const QRect frame(button->mapTo(bar, QPoint()), button->size());
            if (frame.right() >= bar->progressIndicator()->mapTo(bar, QPoint()).x()) {
                ++cut;
                EXPECT_NE(button->visibleRegion(), QRegion(button->rect())) << width << " " << label.toStdString();
            } else {
                EXPECT_EQ(button->visibleRegion(), QRegion(button->rect())) << width << " " << label.toStdString();
            }
        }
        EXPECT_EQ(cut > 0, width < 500) << width;
    }
}

// Pictures for a person to look at, written when VELLUMARCH_SNAPSHOT_DIR is set.
TEST(SearchFilterBarViewTest, Snapshots)
{
    for (bool dark : {false, true}) {
        QWidget window;
        window.setPalette(dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette());
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto *plain = new SearchFilterBarView(&window);
        plain->currentFolderName = QStringLiteral("Documents");
        plain->updateScopeLabel();
        auto *busy = new SearchFilterBarView(&window);
        busy->contentButton()->click();
        busy->tagButton()->click();
        busy->progressIndicator()->startAnimation();
        for (SearchFilterBarView *bar : {plain, busy}) {
            bar->setFixedSize(620, 28);
            layout->addWidget(bar);
        }
        window.show();
        QApplication::processEvents();
        snapshotWidget(&window, dark ? QStringLiteral("search-filter-bar-dark") : QStringLiteral("search-filter-bar-light"));
    }
}

} // namespace
