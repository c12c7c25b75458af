#include "support/ui/RecordingFileViewDelegate.h"

#include "platform/UserInputMonitor.h"

#include <QPointer>

void RecordingFileViewDelegate::clear()
{
    calls.clear();
    selections.clear();
    selectionInputs.clear();
    opened.clear();
    navigated.clear();
    renames.clear();
    quickLookToggles = 0;
    menuRequests.clear();
    operationSelections.clear();
}

void RecordingFileViewDelegate::fileViewDidBecomeActive()
{
    calls << QStringLiteral("fileViewDidBecomeActive");
    if (!suppressActivation && programmaticSelections == 0)
        active = true;
}

void RecordingFileViewDelegate::fileViewSelectionDidChange(const FileItemList &items)
{
    calls << QStringLiteral("fileViewSelectionDidChange");
    if (!suppressActivation && programmaticSelections == 0)
        active = true;
    selections.append(items);
    held = items;
    selectionInputs.append(UserInputMonitor::shared().currentInput());
}

std::shared_ptr<void> RecordingFileViewDelegate::programmaticSelection()
{
    ++programmaticSelections;
    QPointer<RecordingFileViewDelegate> self(this);
    return std::shared_ptr<void>(nullptr, [self](void *) {
        if (self)
            --self->programmaticSelections;
    });
}

void RecordingFileViewDelegate::openItem(const FileItemPtr &item)
{
    calls << QStringLiteral("openItem");
    opened.append(item);
}

void RecordingFileViewDelegate::navigateIntoItem(const FileItemPtr &item)
{
    calls << QStringLiteral("navigateIntoItem");
    navigated.append(item);
}

void RecordingFileViewDelegate::commitInlineRename(const FileItemPtr &item, const QString &newName)
{
    calls << QStringLiteral("commitInlineRename");
    renames.append({item, newName});
}

void RecordingFileViewDelegate::selectItemsAfterOperation(const QList<QUrl> &urls)
{
    calls << QStringLiteral("selectItemsAfterOperation");
    operationSelections << urls;
}

void RecordingFileViewDelegate::toggleQuickLook()
{
    calls << QStringLiteral("toggleQuickLook");
    ++quickLookToggles;
}

std::unique_ptr<QMenu> RecordingFileViewDelegate::makeItemContextMenu(const FileItemList &items,
                                                                      const QRect &anchorInWindow)
{
    calls << QStringLiteral("makeItemContextMenu");
    menuRequests.append({items, anchorInWindow});
    if (makeMenu)
        return makeMenu(items);
    if (menuTitles.isEmpty())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    for (const QString &title : std::as_const(menuTitles))
        menu->addAction(title);
    return menu;
}
