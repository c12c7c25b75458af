#include "tags/ui/TagEditorPopoverPresenter.h"

#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "tags/TagManager.h"
#include "tags/TagNames.h"
#include "tags/ui/TagEditorPopover.h"
#include "tags/ui/TagEditorPopoverViewController.h"

#include <QSet>
#include <QThreadPool>
#include <QWidget>

TagEditorPopoverPresenter &TagEditorPopoverPresenter::shared()
{
    static TagEditorPopoverPresenter *instance = new TagEditorPopoverPresenter;
    return *instance;
}

QList<QUrl> TagEditorPopoverPresenter::uniqueFileURLs(const QList<QUrl> &urls)
{
    QList<QUrl> unique;
    QSet<QByteArray> seen;
    for (const QUrl &url : urls) {
        const QByteArray key = FilePath::standardized(FilePath::fromUrl(url));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        unique.append(url);
    }
    return unique;
}

QStringList TagEditorPopoverPresenter::normalizedTagNames(const QStringList &names)
{
    return normalizeTagNames(names);
}

QStringList TagEditorPopoverPresenter::commonTagNames(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return {};
    TagManager &manager = TagManager::shared();
    const QStringList first = normalizedTagNames(manager.tagNames(urls.first()));
    if (urls.size() == 1)
        return first;
    auto keysOf = [](const QStringList &names) {
        QSet<QString> keys;
        for (const QString &name : names)
            keys.insert(foldTagName(name));
        return keys;
    };
    QSet<QString> common = keysOf(first);
    for (qsizetype i = 1; i < urls.size() && !common.isEmpty(); ++i)
        common.intersect(keysOf(normalizedTagNames(manager.tagNames(urls[i]))));
    QStringList result;
    for (const QString &name : first) {
        if (common.contains(foldTagName(name)))
            result.append(name);
    }
    return result;
}

QStringList TagEditorPopoverPresenter::allTagNames(const QList<QUrl> &urls)
{
    QStringList names;
    for (const QUrl &url : urls)
        names += TagManager::shared().tagNames(url);
    names = normalizedTagNames(names);
    sortTagNames(names);
    return names;
}

void TagEditorPopoverPresenter::show(const QList<QUrl> &urls, const QRect &anchorRect, QWidget *anchorView,
                                     Qt::Edge preferredEdge, std::function<void()> completion)
{
    const QList<QUrl> unique = uniqueFileURLs(urls);
    if (unique.isEmpty())
        return;
    closeCurrent();
    const quint64 generation = ++m_generation;
    const QStringList recent = TagManager::shared().recentTagNames(recentNameLimit);
    QPointer<QWidget> anchor(anchorView);
    // Reading every file's tags may take a while on a slow volume: never on the main thread.
    QThreadPool::globalInstance()->start([this, unique, recent, generation, anchor, anchorRect, preferredEdge,
                                          completion = std::move(completion)]() mutable {
        const QStringList common = commonTagNames(unique);
        const QStringList suggestions = normalizedTagNames(recent + allTagNames(unique));
        MainQueue::async(this, [=, this, completion = std::move(completion)]() mutable {
            // A newer show() or a vanished anchor makes this one moot.
            if (generation != m_generation || !anchor)
                return;
            present(unique, common, suggestions, anchorRect, anchor, preferredEdge, std::move(completion));
        });
    });
}

void TagEditorPopoverPresenter::present(const QList<QUrl> &urls, const QStringList &commonNames,
                                        const QStringList &suggestions, const QRect &anchorRect, QWidget *anchorView,
                                        Qt::Edge preferredEdge, std::function<void()> completion)
{
    closeCurrent();
    auto *controller = new TagEditorPopoverViewController(urls, commonNames, suggestions);
    QPointer<TagEditorPopoverPresenter> self(this);
    controller->onDidApply = [self, completion = std::move(completion)] {
        if (self)
            self->closeAfterApply(completion);
        else if (completion)
            completion();
    };
    controller->onDidCancel = [self] {
        if (self)
            self->closeAfterCancel();
    };
    auto *popover = new TagEditorPopover(controller, anchorView->window());
    popover->setAttribute(Qt::WA_DeleteOnClose, false);
    popover->showRelativeTo(anchorRect, anchorView, preferredEdge);
    m_currentPopover = popover;
    MainQueue::async(controller, [controller] { controller->focusTokenInput(); });
}

void TagEditorPopoverPresenter::closeAfterApply(const std::function<void()> &completion)
{
    if (completion)
        completion();
    closeCurrent();
}

void TagEditorPopoverPresenter::closeAfterCancel()
{
    closeCurrent();
}

void TagEditorPopoverPresenter::closeCurrent()
{
    if (!m_currentPopover)
        return;
    TagEditorPopover *popover = m_currentPopover;
    m_currentPopover = nullptr;
    popover->close();
    popover->deleteLater();
}
