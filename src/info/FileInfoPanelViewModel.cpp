#include "info/FileInfoPanelViewModel.h"

#include "model/AppNotification.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "tags/TagManager.h"
#include "tags/TagNameChanges.h"
#include "tags/TagNames.h"

#include <QThreadPool>
#include <algorithm>

namespace {

bool operator==(const FileInfoPanelViewModel::TagState &a, const FileInfoPanelViewModel::TagState &b)
{
    return a.colorsOnEveryItem == b.colorsOnEveryItem && a.colorsOnSomeItem == b.colorsOnSomeItem &&
           a.tagNames == b.tagNames && a.someItemHasTagNames == b.someItemHasTagNames;
}

void postTagsChanged()
{
    NotificationCenter::shared().post(AppNotification::tagsChanged);
}

} // namespace

FileInfoPanelViewModel::FileInfoPanelViewModel(const QList<QUrl> &urls, QObject *parent)
    : FileInfoPanelViewModel(
          urls, [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); }, parent)
{
}

FileInfoPanelViewModel::FileInfoPanelViewModel(const QList<QUrl> &urls, WorkerRunner runner, QObject *parent)
    : QObject(parent), m_urls(urls), m_runWorker(std::move(runner))
{
    NotificationCenter::shared().addObserver(AppNotification::tagsChanged, this,
                                             [this](const Notification &) { reload(); });
}

FileInfoPanelViewModel::~FileInfoPanelViewModel() = default;

FileInfoPanelViewModel::TagState FileInfoPanelViewModel::readTagState(const QList<QUrl> &urls)
{
    TagManager &tags = TagManager::shared();
    TagState state;
    QList<TagColorList> colorsPerItem;
    for (const QUrl &url : urls)
        colorsPerItem.append(tags.tagColors(url));
    for (TagColor color : TagColors::all()) {
        if (color == TagColor::None)
            continue;
        const auto carries = [color](const TagColorList &colors) { return colors.contains(color); };
        if (!colorsPerItem.isEmpty() && std::all_of(colorsPerItem.begin(), colorsPerItem.end(), carries))
            state.colorsOnEveryItem.append(color);
        if (std::any_of(colorsPerItem.begin(), colorsPerItem.end(), carries))
            state.colorsOnSomeItem.append(color);
    }
    state.tagNames = additionalTagNamesOfItems(urls);
    state.someItemHasTagNames = !state.tagNames.isEmpty()
                                || std::any_of(urls.begin(), urls.end(), [&tags](const QUrl &url) {
                                       return !tags.additionalTagNames(url).isEmpty();
                                   });
    return state;
}

void FileInfoPanelViewModel::reload()
{
    const quint64 generation = ++m_readGeneration;
    const QList<QUrl> urls = m_urls;
    QPointer<FileInfoPanelViewModel> self(this);
    m_runWorker([self, generation, urls] {
        const TagState state = readTagState(urls);
        MainQueue::async(nullptr, [self, generation, state] {
            if (self)
                self->applyTagState(generation, state);
        });
    });
}

void FileInfoPanelViewModel::applyTagState(quint64 generation, const TagState &state)
{
    // A read started before a newer one may finish after it: only the newest counts.
    if (generation != m_readGeneration)
        return;
    const bool changed = !m_hasLoaded || !(state == m_state);
    m_hasLoaded = true;
    m_state = state;
    if (changed)
        emit tagStateChanged();
}

void FileInfoPanelViewModel::writeOnTagWriter(std::function<void()> write)
{
    // Between the other tag edits, in the order they were asked for; announced when done.
    TagManager::shared().writerQueue().start([write = std::move(write)] {
        write();
        MainQueue::async(nullptr, postTagsChanged);
    });
}

void FileInfoPanelViewModel::toggleColorTag(TagColor color)
{
    if (color == TagColor::None || m_urls.isEmpty())
        return;
    const bool remove = m_state.colorsOnEveryItem.contains(color);
    const QList<QUrl> urls = m_urls;
    writeOnTagWriter([urls, color, remove] {
        TagManager &tags = TagManager::shared();
        for (const QUrl &url : urls) {
            if (remove)
                tags.removeColorTag(color, url);
            else
                tags.addColorTag(color, url);
        }
    });
}

void FileInfoPanelViewModel::removeAllTags()
{
    if (m_urls.isEmpty())
        return;
    const QList<QUrl> urls = m_urls;
    writeOnTagWriter([urls] {
        TagManager &tags = TagManager::shared();
        for (const QUrl &url : urls)
            tags.setTags({}, url);
    });
}

void FileInfoPanelViewModel::applyTagNames(const QStringList &editedNames, Completion completion)
{
    const QStringList previous = deduplicateTagNames(m_state.tagNames);
    const QStringList edited = deduplicateTagNames(editedNames);
    if (previous.isEmpty() && edited.isEmpty())
        return;
    const TagNameChanges changes = TagNameChanges::between(previous, edited);
    QPointer<FileInfoPanelViewModel> self(this);
    TagManager::shared().applyTagEdits(changes.added, changes.removed, m_urls,
                                       [self, completion = std::move(completion)](bool succeeded) {
                                           finishApplyingTagNames(succeeded, self, completion);
                                       });
}

void FileInfoPanelViewModel::finishApplyingTagNames(bool succeeded, const QPointer<FileInfoPanelViewModel> &model,
                                                    const Completion &completion)
{
    if (!model)
        return;
    if (succeeded) {
        NotificationCenter::shared().post(AppNotification::directoryChanged);
        model->reload();
    } else if (model->beep) {
        model->beep();
    }
    if (completion)
        completion(succeeded);
}
