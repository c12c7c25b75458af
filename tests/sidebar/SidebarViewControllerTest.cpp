#include "model/AppNotification.h"
#include "model/ui/ApplicationAppearance.h"
#include "platform/NotificationCenter.h"
#include "platform/Trash.h"
#include "sidebar/SidebarDropRules.h"
#include "sidebar/SidebarItemDelegate.h"
#include "support/EventLoop.h"
#include "support/ui/ViewEvents.h"
#include "SidebarFixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

using S = SidebarSection;

class SidebarViewControllerTest : public SidebarFixture
{
};

TEST_F(SidebarViewControllerTest, SectionsInTheUsersOrderAllExpandedWithTheirRowHeights)
{
    settings.setSidebarSectionOrder({"locations", "favorites"});
    QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(headerNames(), (QStringList{SidebarSections::title(S::locations), SidebarSections::title(S::favorites),
                                          SidebarSections::title(S::workspaces), SidebarSections::title(S::network)}));
    for (const SidebarItemPtr &item : sidebar().items())
        EXPECT_TRUE(outline().isExpanded(indexOf(item.get()))) << item->name.toStdString();
    EXPECT_EQ(childNames(S::favorites).mid(0, 3),
              (QStringList{L10n::text("menu.go.desktop"), L10n::text("menu.go.documents"), L10n::text("menu.go.downloads")}));
    const QStyleOptionViewItem option;
    QAbstractItemDelegate *delegate = outline().itemDelegate();
    EXPECT_EQ(delegate->sizeHint(option, indexOf(header(S::favorites))).height(), 27);
    EXPECT_EQ(delegate->sizeHint(option, indexOf(header(S::locations))).height(), 21);
    EXPECT_EQ(delegate->sizeHint(option, indexOf(header(S::favorites)->children[0].get())).height(), 24);
    EXPECT_EQ(services.browsingStarts, 1);
}

TEST_F(SidebarViewControllerTest, HeadersInEitherLanguageAreRecognised)
{
    for (const QString &title : {QString("お気に入り"), QString("Favorites"), SidebarSections::title(S::favorites)}) {
        SidebarItem item(title, QUrl(), SidebarItemType::header, QIcon());
        EXPECT_TRUE(SidebarSections::isHeader(&item, S::favorites)) << title.toStdString();
        EXPECT_EQ(SidebarSections::sectionKey(title), "favorites");
    }
    EXPECT_EQ(SidebarSections::sectionKey("Elsewhere"), std::nullopt);
}

TEST_F(SidebarViewControllerTest, StoredSectionOrderLackingOrDoublingSections)
{
    settings.setShowWorkspaceSidebarSection(false);
    settings.setSidebarSectionOrder({"network", "workspaces", "locations"});
    EXPECT_EQ(headerNames(), (QStringList{SidebarSections::title(S::network), SidebarSections::title(S::locations),
                                          SidebarSections::title(S::favorites)}));
    QList<SidebarItemPtr> doubled = {SidebarTreeBuilder::makeHeader(S::favorites),
                                     SidebarTreeBuilder::makeHeader(S::network),
                                     SidebarTreeBuilder::makeHeader(S::favorites)};
    const QList<SidebarItemPtr> before = doubled;
    sidebar().applySectionOrder(doubled);
    EXPECT_EQ(doubled, before);
}

TEST_F(SidebarViewControllerTest, ChoosingALocationOpensItAndClickingItAgainReopensIt)
{
    SidebarItem *documents = row(S::favorites, L10n::text("menu.go.documents"));
    ViewEvents::click(outline(), indexOf(documents));
    EXPECT_EQ(owner.calls, QStringList{"open " + documents->name});
    ViewEvents::click(outline(), indexOf(documents));
    EXPECT_EQ(owner.calls.size(), 2);

    services.servers = {SidebarItem::make("NAS", QUrl("smb://nas.local/"), SidebarItemType::networkServer)};
    NotificationCenter::shared().post(SidebarNotification::networkBrowserServersDidChange);
    SidebarItem *server = row(S::network, "NAS");
    ASSERT_TRUE(server);
    ViewEvents::click(outline(), indexOf(server));
    EXPECT_EQ(services.connected, QList<QUrl>{QUrl("smb://nas.local/")});
    EXPECT_EQ(outline().selectedItem(), nullptr);
    EXPECT_EQ(owner.calls.size(), 2);

    // Arrow keys pass over a server without connecting.
    outline().setFocus();
    outline().setCurrentIndex(indexOf(header(S::network)->children.first().get()));
    EXPECT_EQ(services.connected.size(), 1);
}

TEST_F(SidebarViewControllerTest, WorkspaceClicksFollowTheSettingsAfterTheDoubleClickInterval)
{
    struct Case
    {
        WorkspaceExpansionBehavior single;
        WorkspaceExpansionBehavior doubleClick;
        bool doubleClicks;
        QStringList expected;
    };
    const QList<Case> cases = {
        {WorkspaceExpansionBehavior::newTab, WorkspaceExpansionBehavior::none, false, {"action w1 1"}},
        {WorkspaceExpansionBehavior::newTab, WorkspaceExpansionBehavior::none, true, {}},
        {WorkspaceExpansionBehavior::none, WorkspaceExpansionBehavior::replaceCurrentTab, false, {}},
        {WorkspaceExpansionBehavior::none, WorkspaceExpansionBehavior::replaceCurrentTab, true, {"action w1 0"}},
    };
    library.addWorkspace(workspace("w1"));
    for (const Case &c : cases) {
        settings.setWorkspaceSingleClickBehavior(c.single);
        settings.setWorkspaceDoubleClickBehavior(c.doubleClick);
        owner.calls.clear();
        outline().clearSelection();
        const QModelIndex index = indexOf(row(S::workspaces, "w1"));
        if (c.doubleClicks)
            ViewEvents::doubleClick(outline(), index);
        else
            ViewEvents::click(outline(), index);
        if (!c.doubleClicks) {
            EXPECT_TRUE(owner.calls.isEmpty()); // nothing before the interval
        }
        time.advance(QApplication::doubleClickInterval());
        EXPECT_EQ(owner.calls, c.expected) << int(c.single) << int(c.doubleClick) << c.doubleClicks;
    }
}

TEST_F(SidebarViewControllerTest, PendingSingleClickDropsWhenTheSelectionMoves)
{
    library.addWorkspace(workspace("w1"));
    addSet("s1", {"w2"});
    ViewEvents::click(outline(), indexOf(row(S::workspaces, "w1")));
    ViewEvents::click(outline(), indexOf(row(S::workspaces, "s1"))); // another row cancels it
    time.advance(5000);
    EXPECT_TRUE(owner.calls.isEmpty());

    ViewEvents::click(outline(), indexOf(row(S::workspaces, "w1")));
    outline().setCurrentIndex(indexOf(row(S::workspaces, "s1")));
    time.advance(5000);
    EXPECT_TRUE(owner.calls.isEmpty());

    ViewEvents::doubleClick(outline(), indexOf(row(S::workspaces, "s1")));
    EXPECT_EQ(owner.calls, QStringList{"workspace s1"}); // a set opens on a double click, whatever the settings
}

TEST_F(SidebarViewControllerTest, ReturnOpensOnlyASelectedWorkspace)
{
    library.addWorkspace(workspace("w1"));
    outline().setCurrentIndex(indexOf(row(S::workspaces, "w1")));
    ViewEvents::pressKey(outline(), Qt::Key_Return);
    EXPECT_EQ(owner.calls, QStringList{"workspace w1"});
    outline().setCurrentIndex(indexOf(row(S::locations, L10n::text("sidebar.system.trash"))));
    owner.calls.clear();
    ViewEvents::pressKey(outline(), Qt::Key_Enter);
    ViewEvents::pressKey(outline(), Qt::Key_Return);
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(SidebarViewControllerTest, SelectionFollowsTheActivePaneWithoutOpening)
{
    favorites.addFavorites(QUrl::fromLocalFile(QDir::homePath()));
    sidebar().selectItemMatchingURL(QUrl::fromLocalFile(QDir::homePath() + "/"));
    SidebarItem *selected = outline().selectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(model().parentOf(selected), header(S::favorites)); // the first from the top
    SidebarItem *home = row(S::locations, qEnvironmentVariable("USER").isEmpty() ? QDir::home().dirName()
                                                                               : qEnvironmentVariable("USER"));
    ASSERT_TRUE(home);
    outline().setCurrentIndex(indexOf(home));
    owner.calls.clear();
    sidebar().selectItemMatchingURL(QUrl::fromLocalFile(QDir::homePath()));
    EXPECT_EQ(outline().selectedItem(), home); // the other row that lists it stays selected
    sidebar().selectItemMatchingURL(QUrl::fromLocalFile(QDir::homePath() + "/Documents/inner"));
    EXPECT_EQ(outline().selectedItem(), nullptr);
    sidebar().selectItemMatchingURL(QUrl::fromLocalFile(QDir::homePath() + "/Documents"));
    EXPECT_EQ(outline().selectedItem()->name, L10n::text("menu.go.documents"));
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(SidebarViewControllerTest, LibraryChangesKeepExpandedSetsAndTheSelectedWorkspace)
{
    addSet("s1", {"a", "b"});
    addSet("s2", {"c"});
    outline().expand(indexOf(row(S::workspaces, "s1")));
    outline().expand(indexOf(row(S::workspaces, "s2")));
    outline().setCurrentIndex(indexOf(row(S::workspaces, "b")));
    library.addWorkspace(workspace("new"));
    EXPECT_TRUE(outline().isExpanded(indexOf(row(S::workspaces, "s1"))));
    EXPECT_TRUE(outline().isExpanded(indexOf(row(S::workspaces, "s2"))));
    ASSERT_TRUE(outline().selectedItem());
    EXPECT_EQ(outline().selectedItem()->workspaceID, "b");
    EXPECT_EQ(outline().selectedItem()->workspaceParentSetID, "s1");

    library.removeWorkspaceFromSet("s1", "b");
    EXPECT_EQ(outline().selectedItem(), nullptr);
}

TEST_F(SidebarViewControllerTest, VolumesAndServersTouchOnlyTheirSection)
{
    SidebarItem *trash = row(S::locations, L10n::text("sidebar.system.trash"));
    SidebarItem *documents = row(S::favorites, L10n::text("menu.go.documents"));
    services.volumes = {{"Stick", QUrl::fromLocalFile("/media/u/Stick"), true, false, true}};
    services.volumeHandler();
    EXPECT_EQ(row(S::locations, L10n::text("sidebar.system.trash")), trash);
    EXPECT_EQ(row(S::favorites, L10n::text("menu.go.documents")), documents);
    EXPECT_EQ(header(S::locations)->children.last()->name, "Stick");
    services.volumes.clear();
    services.volumeHandler();
    EXPECT_EQ(header(S::locations)->children.last().get(), trash);
}

TEST_F(SidebarViewControllerTest, FavouritesRebuildKeepsTheSelectedFavourite)
{
    favorites.addFavorites(favoriteFolder("A"));
    const QByteArray onlyA = defaults.dataForKey(favorites.favoritesKey);
    SidebarItem *a = row(S::favorites, "A");
    outline().setCurrentIndex(indexOf(a));
    favorites.addFavorites(favoriteFolder("B"), 0);
    ASSERT_TRUE(outline().selectedItem());
    EXPECT_EQ(outline().selectedItem()->url, favoriteFolder("A"));
    ASSERT_TRUE(row(S::favorites, "B"));

    // Stored favourites changed behind the sidebar's back: the next press in Favorites rebuilds.
    defaults.setValue(favorites.favoritesKey, onlyA);
    ViewEvents::click(outline(), indexOf(row(S::favorites, L10n::text("menu.go.desktop"))));
    EXPECT_EQ(row(S::favorites, "B"), nullptr);
}

TEST_F(SidebarViewControllerTest, RightClickShowsTheRowsMenuWithoutSelecting)
{
    favorites.addFavorites(favoriteFolder("A"));
    services.volumes = {{"Stick", QUrl::fromLocalFile("/media/u/Stick"), true, false, true},
                        {"Share", QUrl::fromLocalFile("/mnt/share"), false, true, false}};
    services.ejectable.insert(QUrl::fromLocalFile("/media/u/Stick"), true);
    services.servers = {SidebarItem::make("NAS", QUrl("smb://nas.local/"), SidebarItemType::networkServer)};
    addSet("empty", {});
    addSet("full", {"inside"});
    library.addWorkspace(workspace("alone"));
    QDir().mkpath(Trash::homeFilesFolder());
    QFile(Trash::homeFilesFolder() + "/.directory").open(QIODevice::WriteOnly);

    const auto titles = [this](SidebarItem *item) {
        QStringList list;
        const std::unique_ptr<QMenu> menu = sidebar().makeContextMenu(model().sharedItem(item));
        if (!menu)
            return QStringList{"(no menu)"};
        for (QAction *action : menu->actions())
            list.append(action->isSeparator() ? "-" : action->text() + (action->isEnabled() ? "" : " (off)"));
        return list;
    };
    const QString enclosing = L10n::text("sidebar.menu.showEnclosingFolder");
    struct Case
    {
        SidebarItem *item;
        QStringList expected;
    };
    const QList<Case> cases = {
        {header(S::favorites), {"(no menu)"}},
        {row(S::favorites, "A"), {enclosing, "-", L10n::text("sidebar.menu.removeFromSidebarFavorites")}},
        {row(S::favorites, L10n::text("menu.go.desktop")), {enclosing, "-", L10n::text("sidebar.menu.removeFromSidebar")}},
        {row(S::locations, L10n::text("sidebar.system.trash")),
         {enclosing, "-", L10n::text("menu.emptyTrashEllipsis") + " (off)", "-", L10n::text("sidebar.menu.removeFromSidebar")}},
        {row(S::locations, "Stick"), {enclosing, "-", L10n::format("sidebar.menu.ejectFormat", {"Stick"})}},
        {row(S::locations, "Share"), {enclosing, "-", L10n::format("sidebar.menu.disconnectFormat", {"Share"})}},
        {row(S::network, "NAS"), {enclosing, "-", L10n::format("sidebar.menu.connectToServerFormat", {"NAS"})}},
        {row(S::workspaces, "empty"),
         {L10n::text("sidebar.menu.expandSet") + " (off)", L10n::text("sidebar.menu.mergeIntoCurrentTabs") + " (off)",
          L10n::text("sidebar.menu.openInNewWindow") + " (off)", "-", L10n::text("common.editEllipsis"),
          L10n::text("sidebar.menu.renameSet"), L10n::text("sidebar.menu.deleteSet")}},
        {row(S::workspaces, "inside"),
         {L10n::text("common.open"), L10n::text("sidebar.menu.openInNewTab"), L10n::text("sidebar.menu.openInNewWindow"), "-",
          L10n::text("common.editEllipsis"), L10n::text("menu.rename"), L10n::text("sidebar.menu.removeFromSet")}},
        {row(S::workspaces, "alone"),
         {L10n::text("common.open"), L10n::text("sidebar.menu.openInNewTab"), L10n::text("sidebar.menu.openInNewWindow"), "-",
          L10n::text("common.editEllipsis"), L10n::text("menu.rename"), L10n::text("common.delete")}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.item);
        EXPECT_EQ(titles(c.item), c.expected) << c.item->name.toStdString();
    }

    SidebarItem *documents = row(S::favorites, L10n::text("menu.go.documents"));
    outline().setCurrentIndex(indexOf(documents));
    ViewEvents::secondaryClick(outline(), indexOf(row(S::favorites, "A")));
    EXPECT_EQ(outline().selectedItem(), documents);
}

TEST_F(SidebarViewControllerTest, EmptyTrashAsksOnlyForVisibleEntriesAndDeletesWhatItListed)
{
    const QString trash = Trash::homeFilesFolder();
    QDir().mkpath(trash);
    QFile(trash + "/.hidden").open(QIODevice::WriteOnly);
    sidebar().emptyTrash(QUrl::fromLocalFile(trash));
    EXPECT_EQ(services.confirmations, 0);

    QFile(trash + "/visible").open(QIODevice::WriteOnly);
    services.confirmAnswer = false;
    sidebar().emptyTrash(QUrl::fromLocalFile(trash));
    EXPECT_EQ(services.confirmations, 1);
    EXPECT_TRUE(services.deleted.isEmpty());

    services.confirmAnswer = true;
    int reloads = 0;
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &context,
                                             [&reloads](const Notification &n) { reloads += n.object.isValid() ? 0 : 1; });
    sidebar().emptyTrash(QUrl::fromLocalFile(trash));
    ASSERT_EQ(services.deleted.size(), 1);
    QStringList names;
    for (const QUrl &url : services.deleted.first())
        names.append(url.fileName());
    names.sort();
    EXPECT_EQ(names, (QStringList{".hidden", "visible"}));
    EXPECT_EQ(reloads, 1);
    services.deleteSucceeds = false;
    sidebar().emptyTrash(QUrl::fromLocalFile(trash));
    EXPECT_EQ(services.beeps, 1);
}

TEST_F(SidebarViewControllerTest, CommandsHideEjectAndReportFailures)
{
    int posts = 0;
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::sidebarVisibilityChanged, &context,
                                             [&posts](const Notification &) { ++posts; });
    SidebarItemPtr downloads = model().sharedItem(row(S::favorites, L10n::text("menu.go.downloads")));
    sidebar().hideSystemItem(*downloads);
    sidebar().hideSystemItem(*downloads);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(defaults.stringArrayForKey("hiddenSidebarItems"), QStringList{"downloads"});
    EXPECT_EQ(row(S::favorites, L10n::text("menu.go.downloads")), nullptr);

    services.ejectSucceeds = false;
    sidebar().ejectVolume(QUrl::fromLocalFile("/media/u/Busy Disk"));
    EXPECT_EQ(services.disconnectFailures, QStringList{"Busy Disk"});

    sidebar().showEnclosingFolder(*downloads);
    EXPECT_EQ(owner.enclosing, QList<QUrl>{downloads->url});
}

} // namespace

namespace {

// Shift+F10 opens the menu of the sidebar's current row, as the Menu key does.
TEST_F(SidebarViewControllerTest, ShiftF10OpensTheCurrentRowsMenu)
{
    favorites.addFavorites(favoriteFolder("A"));
    outline().setFocus();
    outline().setCurrentIndex(indexOf(row(S::favorites, "A")));
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    shown << action->text();
            menu->close();
        }
    });
    ViewEvents::pressKey(outline(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(shown, QStringList({L10n::text("sidebar.menu.showEnclosingFolder"),
                                  L10n::text("sidebar.menu.removeFromSidebarFavorites")}));
}

} // namespace

namespace {

// The focus mark of the sidebar's row stands out from the row, selected or not, in the light and
// the dark appearance: the pixels at its place differ clearly from the row's own colour.
TEST_F(SidebarViewControllerTest, TheFocusMarkStandsOutInBothAppearances)
{
    favorites.addFavorites(favoriteFolder("A"));
    const QModelIndex index = indexOf(row(S::favorites, "A"));
    const auto luminance = [](QRgb rgb) {
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(qRed(rgb) / 255.0) + 0.7152 * linear(qGreen(rgb) / 255.0) + 0.0722 * linear(qBlue(rgb) / 255.0);
    };
    const auto contrast = [&](QRgb a, QRgb b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (const bool dark : {false, true}) {
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + (selected ? ", selected" : ""));
            QStyleOptionViewItem option;
            option.initFrom(&outline());
            option.palette = dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette();
            option.rect = QRect(0, 0, 200, 24);
            option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus
                           | QStyle::State_KeyboardFocusChange;
            if (selected)
                option.state |= QStyle::State_Selected;
            QImage image(option.rect.size(), QImage::Format_RGB32);
            image.fill(option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
            QPainter painter(&image);
            outline().itemDelegate()->paint(&painter, option, index);
            painter.end();
            const QRgb behind = image.pixel(100, 2 + 10); // inside the row, away from the text
            double best = 1;
            for (int x = 0; x < 3; ++x)
                best = std::max(best, contrast(image.pixel(x, 12), behind));
            EXPECT_GE(best, 3.0);
        }
    }
}

} // namespace

namespace {

// The keys pass over the section headings, which are never selected and draw no mark: each key
// goes on past a heading in its direction, or stays where it was when no selectable row is left
// that way; the focus arriving with no row to stand on takes the first selectable row, and a
// click on a heading leaves the keys on their row. Ctrl+C is the window's: nothing is copied.
TEST_F(SidebarViewControllerTest, TheKeysPassOverTheHeadingsAndCopyNothing)
{
    favorites.addFavorites(favoriteFolder("A"));
    sidebar().resize(260, 160); // a page is a few rows
    QApplication::setActiveWindow(&sidebar());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sidebar()));
    const auto isHeading = [this](const QModelIndex &index) {
        const SidebarItem *item = model().itemAt(index);
        return item && item->type == SidebarItemType::header;
    };
    // Every shown row from the top, and the selectable ones among them.
    QList<QModelIndex> rows;
    for (QModelIndex row = model().index(0, 0); row.isValid(); row = outline().indexBelow(row))
        rows.append(row);
    QList<QModelIndex> selectable;
    for (const QModelIndex &row : rows)
        if (!isHeading(row))
            selectable.append(row);
    ASSERT_TRUE(isHeading(rows.first()));
    ASSERT_TRUE(isHeading(rows.last())) << "the last section is empty";
    ASSERT_GE(selectable.size(), 4);
    const auto name = [this](const QModelIndex &index) {
        const SidebarItem *item = model().itemAt(index);
        return item ? item->name.toStdString() : std::string("(none)");
    };

    // The focus with no row to stand on.
    outline().clearFocus();
    outline().selectionModel()->clearCurrentIndex();
    ASSERT_FALSE(outline().currentIndex().isValid());
    outline().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return outline().hasFocus(); }));
    EXPECT_EQ(outline().currentIndex(), selectable.first()) << name(outline().currentIndex());

    // A section's first row below a heading, the last row before one, and the rows at the ends.
    QModelIndex firstUnderHeading;
    QModelIndex lastAboveHeading;
    for (qsizetype i = 1; i + 1 < rows.size(); ++i) {
        if (!firstUnderHeading.isValid() && isHeading(rows[i - 1]) && !isHeading(rows[i]) && rows[i] != selectable.first())
            firstUnderHeading = rows[i];
        if (!lastAboveHeading.isValid() && !isHeading(rows[i]) && isHeading(rows[i + 1]) && rows[i] != selectable.last())
            lastAboveHeading = rows[i];
    }
    ASSERT_TRUE(firstUnderHeading.isValid());
    ASSERT_TRUE(lastAboveHeading.isValid());
    const auto neighbour = [&](const QModelIndex &row, int step) { return selectable[selectable.indexOf(row) + step]; };
    struct Case
    {
        const char *name;
        QModelIndex from;
        int key;
        QModelIndex to;
    };
    const Case cases[] = {
        {"Up from a section's first row", firstUnderHeading, Qt::Key_Up, neighbour(firstUnderHeading, -1)},
        {"Down from a section's last row", lastAboveHeading, Qt::Key_Down, neighbour(lastAboveHeading, 1)},
        {"Up from the first row", selectable.first(), Qt::Key_Up, selectable.first()},
        {"Down from the last row", selectable.last(), Qt::Key_Down, selectable.last()},
        {"Home", selectable.last(), Qt::Key_Home, selectable.first()},
        {"End", selectable.first(), Qt::Key_End, selectable.last()},
        {"Page Up from the first row", selectable.first(), Qt::Key_PageUp, selectable.first()},
        {"Page Down from the last row", selectable.last(), Qt::Key_PageDown, selectable.last()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        outline().setCurrentIndex(c.from);
        ViewEvents::pressKey(outline(), c.key);
        EXPECT_EQ(outline().currentIndex(), c.to) << name(outline().currentIndex());
    }
    // The page keys from every row: never onto a heading, never the wrong way.
    for (const int key : {Qt::Key_PageUp, Qt::Key_PageDown}) {
        for (const QModelIndex &from : selectable) {
            SCOPED_TRACE(testing::Message() << (key == Qt::Key_PageUp ? "Page Up from " : "Page Down from ") << name(from));
            outline().setCurrentIndex(from);
            ViewEvents::pressKey(outline(), key);
            const QModelIndex to = outline().currentIndex();
            EXPECT_TRUE(to.isValid() && !isHeading(to)) << name(to);
            const qsizetype moved = selectable.indexOf(to) - selectable.indexOf(from);
            EXPECT_TRUE(key == Qt::Key_PageUp ? moved <= 0 : moved >= 0) << name(to);
        }
    }

    // A click on a heading.
    outline().setCurrentIndex(lastAboveHeading);
    ViewEvents::click(outline(), indexOf(header(S::favorites)));
    EXPECT_EQ(outline().currentIndex(), lastAboveHeading) << name(outline().currentIndex());
    EXPECT_NE(outline().selectedItem(), header(S::favorites));

    // Ctrl+C on a row.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    outline().setCurrentIndex(selectable.first());
    ViewEvents::pressKey(outline(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
