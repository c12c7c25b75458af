#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "commands/ProtectedLocations.h"
#include "pane/PaneApplicationWindows.h"
#include "pane/PaneTabs.h"
#include "panetabs/PaneTabController.h"
#include "platform/FileManagerReveal.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/SymbolIcon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The folder a menu entry stands for; none for an entry without one.
std::optional<QUrl> representedURL(const QAction *sender)
{
    if (!sender)
        return std::nullopt;
    const QVariant data = sender->data();
    if (data.typeId() != QMetaType::QUrl || !data.toUrl().isValid())
        return std::nullopt;
    return FilePath::standardizedUrl(data.toUrl());
}

} // namespace

QMenu *PaneContainerViewController::makePathBarFolderMenu(const QUrl &url)
{
    const QUrl folder = FilePath::standardizedUrl(url);
    auto *menu = new QMenu;
    const auto addEntry = [&](const QString &key, const QString &symbol, void (PaneContainerViewController::*command)(QAction *)) {
        QAction *entry = menu->addAction(SymbolIcon::named(symbol), L10n::text(key));
        entry->setData(folder);
        entry->setObjectName(key);
        QPointer<PaneContainerViewController> self(this);
        connect(entry, &QAction::triggered, this, [self, entry, command] {
            if (self)
                (self->*command)(entry);
        });
    };
    if (m_tabs->controller().paneTabs().size() < kPaneTabLimit)
        addEntry(QStringLiteral("menu.openFolderInNewPaneTab"), QStringLiteral("plus.rectangle.on.folder"),
                 &PaneContainerViewController::openFolderInNewPaneTabFromContextMenu);
    addEntry(QStringLiteral("menu.openFolderInNewWindow"), QStringLiteral("macwindow.badge.plus"),
             &PaneContainerViewController::openFolderInNewWindowFromContextMenu);
    if (!isProtectedLocation(folder))
        addEntry(QStringLiteral("menu.openFolderInTerminal"), QStringLiteral("terminal"),
                 &PaneContainerViewController::openFolderInTerminalFromContextMenu);
    menu->addSeparator();
    makeCopyPathMenuItem(*menu, {folder});
    addEntry(QStringLiteral("menu.showInFinder"), QStringLiteral("finder"),
             &PaneContainerViewController::showInFinderFromContextMenu);
    return menu;
}

void PaneContainerViewController::makeCopyPathMenuItem(QMenu &menu, const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    QMenu *formats = menu.addMenu(L10n::text(QStringLiteral("menu.copyPath")));
    formats->menuAction()->setObjectName(QStringLiteral("menu.copyPath"));
    QVariantList list;
    for (const QUrl &url : urls)
        list.append(url);
    for (CopyPathFormat format : CopyPathFormatter::allFormats()) {
        QAction *entry = formats->addAction(L10n::text(CopyPathFormatter::titleKey(format)));
        entry->setObjectName(CopyPathFormatter::titleKey(format));
        entry->setProperty("tag", int(format));
        entry->setData(list);
        QPointer<PaneContainerViewController> self(this);
        connect(entry, &QAction::triggered, this, [self, entry] {
            if (self)
                self->copyPathFromContextMenu(entry);
        });
    }
}

void PaneContainerViewController::copyPathFromContextMenu(QAction *sender)
{
    if (!sender)
        return;
    const std::optional<CopyPathFormat> format = CopyPathFormatter::fromTag(sender->property("tag").toInt());
    if (!format || sender->data().typeId() != QMetaType::QVariantList)
        return;
    QList<QByteArray> paths;
    for (const QVariant &value : sender->data().toList()) {
        if (value.typeId() != QMetaType::QUrl)
            return;
        paths.append(FilePath::fromUrl(value.toUrl()));
    }
    if (paths.isEmpty())
        return;
    const CopyPathFormatter::Volumes volumes =
        m_env.folderCommands.volumes ? *m_env.folderCommands.volumes : CopyPathFormatter::systemVolumes();
    // Plain text only: the paths are words for people and shells, not files to paste.
    auto *data = new QMimeData;
    data->setText(CopyPathFormatter::formattedPaths(paths, *format, volumes));
    QGuiApplication::clipboard()->setMimeData(data);
}

void PaneContainerViewController::openFolderInNewPaneTabFromContextMenu(QAction *sender)
{
    if (const std::optional<QUrl> folder = representedURL(sender))
        m_tabs->controller().openFolderInNewPaneTab(*folder);
}

void PaneContainerViewController::openFolderInNewWindowFromContextMenu(QAction *sender)
{
    const std::optional<QUrl> folder = representedURL(sender);
    if (!folder)
        return;
    if (m_env.folderCommands.openFolderInNewWindow) {
        if (!m_env.folderCommands.openFolderInNewWindow(*folder))
            beep();
        return;
    }
    if (PaneApplicationWindows *application = PaneApplicationWindows::current())
        application->openFolderInNewWindow(*folder);
    else
        beep();
}

void PaneContainerViewController::openFolderInTerminalFromContextMenu(QAction *sender)
{
    if (const std::optional<QUrl> folder = representedURL(sender))
        openFolderInTerminal(*folder);
}

void PaneContainerViewController::openFolderInTerminal(const QUrl &url)
{
    const QUrl folder = FilePath::standardizedUrl(url);
    if (isProtectedLocation(folder)) {
        beep();
        return;
    }
    const FolderCommandServices &services = m_env.folderCommands;
    const QString program = services.findExecutable ? services.findExecutable(QStringLiteral("x-terminal-emulator"))
                                                    : QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    // The terminal starts in the folder with no command: nothing of the path becomes script text.
    const QString workingDirectory = QFile::decodeName(FilePath::fromUrl(folder));
    if (!program.isEmpty()) {
        const bool started = services.startDetached ? services.startDetached(program, {}, workingDirectory)
                                                    : QProcess::startDetached(program, {}, workingDirectory);
        if (started)
            return;
    }
    const bool opened = services.openWithDefaultApplication
                            ? services.openWithDefaultApplication(folder)
                            : m_opener.open(folder) == DefaultApplicationOpener::Result::opened;
    if (!opened)
        beep();
}

void PaneContainerViewController::showInFinderFromContextMenu(QAction *sender)
{
    if (const std::optional<QUrl> folder = representedURL(sender))
        revealInFileManager({*folder}, false);
}

void PaneContainerViewController::handleShowInFinder()
{
    if (!m_isActivePane)
        return;
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        revealInFileManager({m_viewModel->currentURL()}, true);
    else
        revealInFileManager(urls, false);
}

bool PaneContainerViewController::revealInFileManager(const QList<QUrl> &urls, bool folders)
{
    if (urls.isEmpty())
        return false;
    const FolderCommandServices &services = m_env.folderCommands;
    const FileManagerReveal::Outcome outcome =
        services.revealInFileManager ? services.revealInFileManager(urls, folders)
        : folders                    ? FileManagerReveal::showFolders(urls)
                                     : FileManagerReveal::showItems(urls);
    bool shown = outcome == FileManagerReveal::Outcome::sent;
    if (outcome == FileManagerReveal::Outcome::serviceIsOurs) {
        // We are the desktop's file manager: a new window of ours shows them.
        if (services.revealInOwnWindow)
            shown = services.revealInOwnWindow(urls);
        else if (PaneApplicationWindows *application = PaneApplicationWindows::current())
            shown = application->revealInNewWindow(urls, folders);
    } else if (outcome == FileManagerReveal::Outcome::noService) {
        // No file manager to ask: the folder goes to its default application.
        const QByteArray path = FilePath::standardized(FilePath::fromUrl(urls.constFirst()));
        const QUrl folder = FilePath::toUrl(folders ? path : FilePath::parent(path));
        shown = services.openWithDefaultApplication
                    ? services.openWithDefaultApplication(folder)
                    : m_opener.open(folder) == DefaultApplicationOpener::Result::opened;
    }
    if (!shown)
        beep();
    return shown;
}

std::optional<QUrl> PaneContainerViewController::contextMenuFolderURL(const FileItemList &items) const
{
    if (m_isDropZoneMode || items.size() > 1)
        return std::nullopt;
    if (items.isEmpty()) {
        const QUrl &active = m_viewModel->activeDirectoryURL();
        return FilePath::standardizedUrl(active.isValid() ? active : m_viewModel->currentURL());
    }
    const FileItem &item = *items.constFirst();
    if (item.isAlias() && item.resolvedTargetIsDirectory() && !item.resolvedTargetIsPackage())
        return FilePath::standardizedUrl(item.resolvedURL().value_or(item.url()));
    if (item.isDirectory() && !item.isPackage())
        return FilePath::standardizedUrl(item.url());
    return std::nullopt;
}

void PaneContainerViewController::openFolderInAdjacentPaneNewTabFromContextMenu(QAction *sender)
{
    openFolderInOtherPaneNewTab(sender, AdjacentPaneDirection::automatic);
}

void PaneContainerViewController::openFolderInDownPaneNewTabFromContextMenu(QAction *sender)
{
    openFolderInOtherPaneNewTab(sender, AdjacentPaneDirection::down);
}

void PaneContainerViewController::openFolderInOtherPaneNewTab(QAction *sender, AdjacentPaneDirection direction)
{
    const std::optional<QUrl> folder = representedURL(sender);
    PaneContainerViewControllerDelegate *owner = delegate();
    if (!folder || !owner)
        return;
    PaneContainerViewController *target = owner->resolveTargetPaneContainer(this, direction, true);
    if (!target || target->m_tabs->controller().paneTabs().size() >= kPaneTabLimit) {
        beep();
        return;
    }
    target->m_tabs->controller().revealInAdjacentPaneNewTab({*folder});
}

bool PaneContainerViewController::isProtectedLocation(const QUrl &url)
{
    return ProtectedLocations::isProtectedSystemLocation(FilePath::fromUrl(url));
}
