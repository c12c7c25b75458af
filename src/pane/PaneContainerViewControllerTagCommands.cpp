#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "commands/PopoverAnchor.h"
#include "pane/ItemContextMenuBuilder.h"
#include "pane/PaneFileView.h"
#include "pane/TagQuickPickerHoverButton.h"
#include "pane/TagQuickPickerRow.h"
#include "platform/MainQueue.h"
#include "platform/ui/MenuItemInfo.h"
#include "tags/TagManager.h"
#include "tags/ui/TagEditorPopover.h"
#include "tags/ui/TagEditorPopoverPresenter.h"

#include <QAction>

namespace {

std::optional<TagColor> colorOfNumber(qint64 number)
{
    const std::optional<TagColor> color = TagColors::fromRawValue(number);
    if (!color || *color == TagColor::None)
        return std::nullopt;
    return color;
}

// A list of URLs carried by a menu item or row; none when it carries anything else.
std::optional<QList<QUrl>> urlsCarriedBy(const QVariant &data)
{
    if (data.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QUrl> urls;
    for (const QVariant &value : data.toList()) {
        if (value.typeId() != QMetaType::QUrl)
            return std::nullopt;
        urls.append(value.toUrl());
    }
    return urls;
}

} // namespace

std::function<void(bool)> PaneContainerViewController::reloadListingAfterTagChange()
{
    QPointer<PaneContainerViewController> self(this);
    return [self](bool) {
        if (self)
            self->reloadContents();
    };
}

void PaneContainerViewController::toggleTag(QAction *sender)
{
    const std::optional<TagColor> color = sender ? colorOfNumber(MenuItemInfo::tag(sender)) : std::nullopt;
    const QList<QUrl> urls = selectedURLs();
    if (!color || urls.isEmpty())
        return;
    // A checked colour is on every item: it goes; otherwise it is added to all.
    applyColorTagToggle(urls, *color, ItemContextMenuBuilder::wasShownChecked(sender));
}

void PaneContainerViewController::applyColorTagToggle(const QList<QUrl> &urls, TagColor color, bool currentlyOn)
{
    if (currentlyOn)
        TagManager::shared().removeColorTagFromItems(color, urls, reloadListingAfterTagChange());
    else
        TagManager::shared().addColorTagToItems(color, urls, reloadListingAfterTagChange());
}

void PaneContainerViewController::handleTagQuickPickerDotButton(TagQuickPickerRow *row, TagQuickPickerHoverButton *dot)
{
    std::optional<QList<QUrl>> urls = row ? urlsCarriedBy(row->data()) : std::nullopt;
    if (!urls)
        urls = selectedURLs();
    if (dot)
        toggleColorTagOnItems(dot->property("tag").toInt(), *urls);
}

void PaneContainerViewController::toggleColorTagOnItems(int colorNumber, const QList<QUrl> &urls)
{
    const std::optional<TagColor> color = colorOfNumber(colorNumber);
    if (!color || urls.isEmpty())
        return;
    for (const QUrl &url : urls) {
        if (!TagManager::shared().tagColors(url).contains(*color)) {
            TagManager::shared().addColorTagToItems(*color, urls, reloadListingAfterTagChange());
            return;
        }
    }
    TagManager::shared().removeColorTagFromItems(*color, urls, reloadListingAfterTagChange());
}

void PaneContainerViewController::removeAllTagsFromSelection()
{
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        return;
    // Named tags without a colour go as well: every item ends with no tag at all.
    TagManager::shared().setColorTagsOnItems({}, urls, reloadListingAfterTagChange());
}

void PaneContainerViewController::editTagNamesFromContextMenu(QAction *sender)
{
    std::optional<QList<QUrl>> urls = sender ? urlsCarriedBy(sender->data()) : std::nullopt;
    if (!urls)
        urls = selectedURLs();
    if (urls->isEmpty() || !isVisible())
        return;
    QWidget *content = window();
    if (m_fileView) {
        if (const std::optional<QRect> rect = m_fileView->selectionAnchorRect(*urls))
            recordContextMenuAnchor(*rect);
    }
    if (!m_lastContextMenuAnchor)
        recordContextMenuAnchor(std::nullopt);
    const QRect anchor = m_lastContextMenuAnchor.value_or(QRect(content->rect().center(), QSize(1, 1)));
    Qt::Edge edge = Qt::BottomEdge;
    if (m_lastContextMenuEdge) {
        edge = *m_lastContextMenuEdge;
    } else {
        const qreal height = content->height();
        const QRectF bounds(0, 0, content->width(), height);
        edge = PopoverAnchor::popoverSide(
            PopoverAnchor::preferredPopoverEdge(PopoverAnchor::toYUp(QRectF(anchor), height), bounds));
    }
    // After the menu has closed.
    QPointer<PaneContainerViewController> self(this);
    QPointer<QWidget> view(content);
    const QList<QUrl> targets = *urls;
    MainQueue::async(this, [self, view, targets, anchor, edge] {
        if (self && view)
            self->showTagEditorPopover(targets, anchor, view, edge);
    });
}

void PaneContainerViewController::showTagEditorPopover(const QList<QUrl> &urls, const QRect &anchor, QWidget *anchorView,
                                                       Qt::Edge edge)
{
    const std::function<void(bool)> reload = reloadListingAfterTagChange();
    TagEditorPopoverPresenter::shared().show(urls, anchor, anchorView, edge, [reload] { reload(true); });
}
