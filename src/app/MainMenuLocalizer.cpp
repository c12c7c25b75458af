#include "app/MainMenuLocalizer.h"

#include "platform/L10n.h"
#include "platform/SymbolIcon.h"
#include "platform/ui/MenuItemInfo.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

const QStringList MainMenuLocalizer::fileTitles = {QStringLiteral("ファイル"), QStringLiteral("File")};
const QStringList MainMenuLocalizer::editTitles = {QStringLiteral("編集"), QStringLiteral("Edit")};
const QStringList MainMenuLocalizer::viewTitles = {QStringLiteral("表示"), QStringLiteral("View")};
const QStringList MainMenuLocalizer::goTitles = {QStringLiteral("移動"), QStringLiteral("Go")};
const QStringList MainMenuLocalizer::windowTitles = {QStringLiteral("ウインドウ"), QStringLiteral("Window")};
const QStringList MainMenuLocalizer::workspaceTitles = {QStringLiteral("ワークスペース"), QStringLiteral("Workspace")};
const QStringList MainMenuLocalizer::helpTitles = {QStringLiteral("ヘルプ"), QStringLiteral("Help")};

namespace {

struct Retitle
{
    const char *action;
    const char *key;
};

QString titleFor(const char *key, const QString &applicationName)
{
    const QString name = QString::fromLatin1(key);
    // Keys ending in "AppFormat" carry the application's name.
    return name.endsWith(QLatin1String("AppFormat")) ? L10n::format(name, {applicationName}) : L10n::text(name);
}

QMenu *topLevelMenu(QMenu *mainMenu, const QStringList &titles)
{
    return MenuItemInfo::submenu(MenuItemInfo::itemTitled(mainMenu, titles));
}

void retitle(QMenu *menu, std::initializer_list<Retitle> items, const QString &applicationName)
{
    for (const Retitle &item : items)
        MainMenuLocalizer::setMenuItemTitleForAction(menu, QString::fromLatin1(item.action), titleFor(item.key, applicationName));
}

} // namespace

QString MainMenuLocalizer::applicationName(const QString &displayName, const QString &name)
{
    if (!displayName.isEmpty())
        return displayName;
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Vellumarch");
}

QString MainMenuLocalizer::applicationName()
{
    return applicationName(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

void MainMenuLocalizer::setMenuItemTitleForAction(QMenu *menu, const QString &action, const QString &title)
{
    if (QAction *item = MenuItemInfo::itemWithAction(menu, action))
        item->setText(title);
}

void MainMenuLocalizer::setMenuItemTitleMatching(QMenu *menu, const QStringList &candidates, const QString &title)
{
    if (QAction *item = MenuItemInfo::itemTitled(menu, candidates))
        item->setText(title);
}

void MainMenuLocalizer::setMenuItemSymbolImage(QMenu *menu, const QString &action, const QString &symbolName)
{
    QAction *item = MenuItemInfo::itemWithAction(menu, action);
    if (!item)
        return;
    const QIcon icon = SymbolIcon::named(symbolName);
    item->setIcon(icon);
    // The title names the symbol for assistive technology.
    item->setToolTip(item->text());
}

void MainMenuLocalizer::localizeMainMenu(QMenu *mainMenu, const QString &applicationName)
{
    if (!mainMenu)
        return;
    const QList<QAction *> topLevel = mainMenu->actions();
    if (!topLevel.isEmpty()) {
        if (QMenu *application = MenuItemInfo::submenu(topLevel.first())) {
            retitle(application, {{"orderFrontStandardAboutPanel:", "menu.aboutAppFormat"},
                                  {"showPreferences:", "menu.settingsEllipsis"}},
                    applicationName);
            setMenuItemTitleMatching(application, {QStringLiteral("サービス"), QStringLiteral("Services")},
                                     L10n::text(QStringLiteral("menu.services")));
            retitle(application, {{"hide:", "menu.hideAppFormat"},
                                  {"hideOtherApplications:", "menu.hideOthers"},
                                  {"unhideAllApplications:", "menu.showAll"},
                                  {"terminate:", "menu.quitAppFormat"}},
                    applicationName);
        }
    }
    if (QMenu *file = topLevelMenu(mainMenu, fileTitles)) {
        retitle(file, {{"newWindow:", "menu.newWindow"},
                       {"newFolder:", "menu.newFolder"},
                       {"newTab:", "menu.newTab"},
                       {"newPaneTab:", "menu.newPaneTab"},
                       {"closeWindow:", "menu.close"},
                       {"getInfo:", "menu.showInfo"},
                       {"duplicate:", "common.duplicate"},
                       {"makeAlias:", "menu.makeAlias"},
                       {"performDelete:", "menu.moveToTrash"}},
                applicationName);
        // After the titles, so that the symbols are described by the new titles.
        setMenuItemSymbolImage(file, QStringLiteral("getInfo:"), QStringLiteral("info.circle"));
        setMenuItemSymbolImage(file, QStringLiteral("makeAlias:"), QStringLiteral("arrowshape.turn.up.right.circle.fill"));
        setMenuItemSymbolImage(file, QStringLiteral("performDelete:"), QStringLiteral("trash"));
    }
    if (QMenu *edit = topLevelMenu(mainMenu, editTitles)) {
        retitle(edit, {{"undo:", "menu.undo"},
                       {"redo:", "menu.redo"},
                       {"cut:", "menu.cut"},
                       {"copy:", "menu.copy"},
                       {"paste:", "menu.paste"},
                       {"selectAll:", "menu.selectAll"}},
                applicationName);
    }
    if (QMenu *view = topLevelMenu(mainMenu, viewTitles)) {
        retitle(view, {{"toggleHiddenFiles:", "menu.showHiddenFiles"},
                       {"toggleStatusBar:", "menu.statusBar"},
                       {"toggleThreePaneMode:", "menu.threePaneMode"},
                       {"showInFinder:", "menu.showInFinder"}},
                applicationName);
        setMenuItemSymbolImage(view, QStringLiteral("toggleThreePaneMode:"), QStringLiteral("uiwindow.split.2x1"));
        setMenuItemSymbolImage(view, QStringLiteral("showInFinder:"), QStringLiteral("finder"));
    }
    if (QMenu *window = topLevelMenu(mainMenu, windowTitles)) {
        retitle(window, {{"performMiniaturize:", "menu.minimize"},
                         {"performZoom:", "menu.zoom"},
                         {"arrangeInFront:", "menu.bringAllToFront"}},
                applicationName);
    }
    if (QMenu *help = topLevelMenu(mainMenu, helpTitles)) {
        setMenuItemTitleMatching(help, {QStringLiteral("Vellumarchヘルプ"), QStringLiteral("Vellumarch Help")},
                                 L10n::format(QStringLiteral("menu.helpAppFormat"), {applicationName}));
    }
}
