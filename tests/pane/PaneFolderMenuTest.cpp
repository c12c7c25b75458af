#include "PaneFixture.h"

#include "pane/PaneTabs.h"
#include "pane/PathBarView.h"
#include "panetabs/PaneTabController.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <sys/stat.h>

namespace {

// Panes whose folder commands reach recording stand-ins for the terminal, the file manager and
// the application's windows.
class PaneFolderMenuTest : public PaneFixture
{
protected:
    struct Start { QString program; QStringList arguments; QString workingDirectory; };
    QList<Start> starts;
    QList<QUrl> defaultOpens;
    QList<QList<QUrl>> reveals;
    QList<QList<QUrl>> ownReveals;
    QList<QUrl> newWindows;
    bool terminalInstalled = true;
    FileManagerReveal::Outcome fileManagerAnswer = FileManagerReveal::Outcome::sent;

    void SetUp() override
    {
        tree.folder(QStringLiteral("work/deeper"));
    }

    std::unique_ptr<PaneContainerViewController> makeMenuPane(const QString &relative = QStringLiteral("work/deeper"))
    {
        PaneEnvironment env = environment();
        FolderCommandServices &services = env.folderCommands;
        services.findExecutable = [this](const QString &name) {
            return terminalInstalled ? QStringLiteral("/usr/bin/") + name : QString();
        };
        services.startDetached = [this](const QString &program, const QStringList &arguments, const QString &dir) {
            starts.append({program, arguments, dir});
            return true;
        };
        services.openWithDefaultApplication = [this](const QUrl &folder) {
            defaultOpens << folder;
            return true;
        };
        services.revealInFileManager = [this](const QList<QUrl> &urls, bool) {
            reveals << urls;
            return fileManagerAnswer;
        };
        services.revealInOwnWindow = [this](const QList<QUrl> &urls) {
            ownReveals << urls;
            return true;
        };
        services.openFolderInNewWindow = [this](const QUrl &folder) {
            newWindows << folder;
            return true;
        };
        services.volumes = CopyPathFormatter::Volumes{[](const QByteArray &) { return QStringLiteral("Disk"); },
                                                      [] { return QList<QByteArray>(); }};
        return makePaneIn(url(relative), std::move(env));
    }

    static QStringList entryKeys(QMenu &menu)
    {
        QStringList keys;
        for (QAction *action : menu.actions())
            keys << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return keys;
    }

    static QAction *entry(QMenu &menu, const QString &key)
    {
        for (QAction *action : menu.actions())
            if (action->objectName() == key)
                return action;
        return nullptr;
    }

    // The menu of the path-bar button that stands for folder.
    static QMenu *buttonMenu(PaneContainerViewController &pane, const QUrl &folder)
    {
        for (QToolButton *button : pane.pathBarView()->pathButtons())
            if (PathBarView::folderOf(button) == folder)
                return PathBarView::menuOf(button);
        return nullptr;
    }
};

TEST_F(PaneFolderMenuTest, TheNewTabEntryIsOfferedBelowTheTabLimitWhenTheButtonIsMade)
{
    auto pane = makeMenuPane();
    PaneTabController &tabs = pane->paneTabs().controller();
    while (tabs.paneTabs().size() < 4)
        tabs.newPaneTab();
    std::unique_ptr<QMenu> four(pane->makePathBarFolderMenu(url(QStringLiteral("work"))));
    EXPECT_EQ(entryKeys(*four), (QStringList{"menu.openFolderInNewPaneTab", "menu.openFolderInNewWindow",
                                            "menu.openFolderInTerminal", "-", "menu.copyPath", "menu.showInFinder"}));
    tabs.newPaneTab();
    ASSERT_EQ(tabs.paneTabs().size(), 5);
    std::unique_ptr<QMenu> five(pane->makePathBarFolderMenu(url(QStringLiteral("work"))));
    EXPECT_EQ(entryKeys(*five).first(), QStringLiteral("menu.openFolderInNewWindow"));
}

TEST_F(PaneFolderMenuTest, TheTerminalIsNotOfferedForTheSystemsOwnFolders)
{
    auto pane = makeMenuPane();
    struct Case { QString folder; bool terminal; };
    const Case cases[] = {
        {"/usr/bin", false}, {"/etc", false},    {"/var/log", false}, {"/usr", false},
        {"/usr/local", true}, {"/opt", true},    {"/home", true},     {"/media/u/x", true},
        {tree.root(), true},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QMenu> menu(pane->makePathBarFolderMenu(QUrl::fromLocalFile(c.folder)));
        EXPECT_EQ(entry(*menu, QStringLiteral("menu.openFolderInTerminal")) != nullptr, c.terminal)
            << c.folder.toStdString();
    }
    // The command checks again: a protected folder only beeps.
    pane->openFolderInTerminal(QUrl::fromLocalFile(QStringLiteral("/usr/bin")));
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(PaneFolderMenuTest, EveryCommandActsOnTheButtonsFolder)
{
    auto pane = makeMenuPane();
    const QUrl work = url(QStringLiteral("work"));
    QMenu *menu = buttonMenu(*pane, work);
    ASSERT_NE(menu, nullptr);

    entry(*menu, QStringLiteral("menu.openFolderInTerminal"))->trigger();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].program, QStringLiteral("/usr/bin/x-terminal-emulator"));
    EXPECT_TRUE(starts[0].arguments.isEmpty()) << "no command for the terminal to run";
    EXPECT_EQ(starts[0].workingDirectory, tree.path(QStringLiteral("work")));

    entry(*menu, QStringLiteral("menu.showInFinder"))->trigger();
    EXPECT_EQ(reveals, QList<QList<QUrl>>{{work}});
    EXPECT_TRUE(ownReveals.isEmpty());
    fileManagerAnswer = FileManagerReveal::Outcome::serviceIsOurs;
    entry(*menu, QStringLiteral("menu.showInFinder"))->trigger();
    EXPECT_EQ(ownReveals, QList<QList<QUrl>>{{work}});
    // Nobody offers the interface: the folder holding it opens in its default application.
    fileManagerAnswer = FileManagerReveal::Outcome::noService;
    entry(*menu, QStringLiteral("menu.showInFinder"))->trigger();
    EXPECT_EQ(defaultOpens, QList<QUrl>{QUrl::fromLocalFile(tree.root())});
    defaultOpens.clear();

    entry(*menu, QStringLiteral("menu.openFolderInNewWindow"))->trigger();
    EXPECT_EQ(newWindows, QList<QUrl>{work});

    entry(*menu, QStringLiteral("menu.openFolderInNewPaneTab"))->trigger();
    drainEvents();
    EXPECT_EQ(pane->paneTabs().controller().paneTabs().size(), 2);
    EXPECT_EQ(pane->viewModel()->currentURL(), work);

    // Without a terminal the folder goes to its default application.
    terminalInstalled = false;
    pane->openFolderInTerminal(url(QStringLiteral("work/deeper")));
    EXPECT_EQ(defaultOpens, QList<QUrl>{url(QStringLiteral("work/deeper"))});
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(PaneFolderMenuTest, CopyPathPutsTheFoldersPathOnTheClipboardAsPlainText)
{
    tree.folder(QStringLiteral("odd 'name' \"q\"\nline"));
    const QByteArray bad = QFile::encodeName(tree.root()) + "/bad\xff";
    ASSERT_EQ(::mkdir(bad.constData(), 0700), 0);
    auto pane = makeMenuPane();

    struct Case { QUrl folder; QString key; QString expected; };
    const QString odd = tree.path(QStringLiteral("odd 'name' \"q\"\nline"));
    const QString rootURL = QString::fromLatin1(QByteArray("file://") + QFile::encodeName(tree.root()).toPercentEncoding("/!$&'()*+,;=:@"));
    const Case cases[] = {
        {QUrl::fromLocalFile(odd), "menu.copyPath.posix", odd},
        {QUrl::fromLocalFile(odd), "menu.copyPath.shell",
         "'" + tree.root() + "/odd '\"'\"'name'\"'\"' \"q\"\nline'"},
        {QUrl::fromLocalFile(odd), "menu.copyPath.windows", QString(odd).replace('/', '\\')},
        {QUrl::fromLocalFile(odd), "menu.copyPath.url", rootURL + "/odd%20'name'%20%22q%22%0Aline/"},
        {FilePath::toUrl(bad), "menu.copyPath.url", rootURL + "/bad%FF/"},
        {QUrl::fromLocalFile(odd), "menu.copyPath.hfs",
         "Disk:" + QString(odd).mid(1).replace('/', ':')},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QMenu> menu(pane->makePathBarFolderMenu(c.folder));
        QAction *copy = entry(*menu, QStringLiteral("menu.copyPath"));
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->menu(), nullptr);
        QAction *format = entry(*copy->menu(), c.key);
        ASSERT_NE(format, nullptr) << c.key.toStdString();
        format->trigger();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(data->text(), c.expected) << c.key.toStdString();
        EXPECT_EQ(data->formats(), QStringList{"text/plain"});
    }

    // A stale entry (another number, no folders) leaves the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QAction stale;
    stale.setData(QVariantList{QUrl::fromLocalFile(odd)});
    for (int tag : {-1, 5}) {
        stale.setProperty("tag", tag);
        pane->copyPathFromContextMenu(&stale);
    }
    stale.setProperty("tag", 0);
    stale.setData(QVariantList{});
    pane->copyPathFromContextMenu(&stale);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QMenu none;
    pane->makeCopyPathMenuItem(none, {});
    EXPECT_TRUE(none.actions().isEmpty());
}

} // namespace
