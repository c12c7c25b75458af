#include "pane/PaneContainerViewController.h"

#include "app/AppDelegate.h"
#include "browser/FilePath.h"
#include "commands/ProtectedLocations.h"
#include "pane/PaneTabs.h"
#include "panetabs/PaneTabController.h"
#include "platform/FileManagerReveal.h"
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
    if (!isURLInsideDirectory(folder))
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
            QApplication::beep();
        return;
    }
    if (AppDelegate *application = AppDelegate::instance())
        application->openFolderInNewWindow(*folder);
    else
        QApplication::beep();
}

void PaneContainerViewController::openFolderInTerminalFromContextMenu(QAction *sender)
{
    if (const std::optional<QUrl> folder = representedURL(sender))
        openFolderInTerminal(*folder);
}

void PaneContainerViewController::openFolderInTerminal(const QUrl &url)
{
    const QUrl folder = FilePath::standardizedUrl(url);
    if (isURLInsideDirectory(folder)) {
        QApplication::beep();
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
        QApplication::beep();
}

void PaneContainerViewController::showInFinderFromContextMenu(QAction *sender)
{
    const std::optional<QUrl> folder = representedURL(sender);
    if (!folder)
        return;
    const FolderCommandServices &services = m_env.folderCommands;
    const bool shown = services.revealInFileManager
                           ? services.revealInFileManager({*folder})
                           : FileManagerReveal::showItems({*folder}) == FileManagerReveal::Outcome::sent;
    if (shown)
        return;
    // No other file manager to ask, or we are it: a window of ours shows the folder selected.
    bool ours = false;
    if (services.revealInOwnWindow)
        ours = services.revealInOwnWindow({*folder});
    else if (AppDelegate *application = AppDelegate::instance())
        ours = application->openURLsFromOutside({*folder});
    if (!ours)
        QApplication::beep();
}

bool PaneContainerViewController::isURLInsideDirectory(const QUrl &url)
{
    return ProtectedLocations::isProtectedSystemLocation(FilePath::fromUrl(url));
}
