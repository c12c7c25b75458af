#pragma once

#include "tags/TagColor.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>

// The model behind the tag section of one Get Info or summary window: the colour tags and the
// named tags of the window's items, read on a worker, and the edits of both. It follows tag
// changes made anywhere in the application (tagsChanged) by reading again. Main thread only.
class FileInfoPanelViewModel : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(bool succeeded)>;
    // Runs a read away from the main thread; tests replace it to run reads in an order of their
    // choosing.
    using WorkerRunner = std::function<void(std::function<void()> work)>;

    struct TagState
    {
        // The colours every item carries, in colour order.
        TagColorList colorsOnEveryItem;
        // The colours at least one item carries, in colour order.
        TagColorList colorsOnSomeItem;
        // The named (not colour) tags every item carries (additionalTagNamesOfItems).
        QStringList tagNames;
        // Some item carries a named tag, in common with the others or not: an empty tagNames then
        // means "none in common", not "none".
        bool someItemHasTagNames = false;
    };

    explicit FileInfoPanelViewModel(const QList<QUrl> &urls, QObject *parent = nullptr);
    FileInfoPanelViewModel(const QList<QUrl> &urls, WorkerRunner runner, QObject *parent = nullptr);
    ~FileInfoPanelViewModel() override;

    const QList<QUrl> &urls() const { return m_urls; }
    const TagState &tagState() const { return m_state; }
    // False until the first read has come back.
    bool hasLoaded() const { return m_hasLoaded; }

    // Reads the tags again on a worker; only the newest read's result is kept.
    void reload();

    // A colour ball: removes the colour from every item when every item carries it, else adds it
    // to every item. One write per item on the tag writer, no tracked operation; tagsChanged is
    // posted when all are written.
    void toggleColorTag(TagColor color);
    // Remove All: every tag of every item, on the tag writer, then tagsChanged.
    void removeAllTags();

    // Applies the edited list of named tags: what was added to or removed from the list shown
    // (compared without letter case) goes to every item through TagManager::applyTagEdits, which
    // then calls finishApplyingTagNames with completion. Nothing is called when the list shown
    // and the edited list are both empty.
    void applyTagNames(const QStringList &editedNames, Completion completion = {});

    // The end of a named-tag edit: nothing when the model is gone; on success directoryChanged is
    // posted and the model reads again, on failure the model beeps; then completion, if any,
    // gets the same result.
    static void finishApplyingTagNames(bool succeeded, const QPointer<FileInfoPanelViewModel> &model,
                                       const Completion &completion);

    // Plays the failure sound; the window sets it (the core has no widgets). Empty: silent.
    std::function<void()> beep;

signals:
    // The tag state changed (a read came back with different tags).
    void tagStateChanged();

private:
    static TagState readTagState(const QList<QUrl> &urls);
    void applyTagState(quint64 generation, const TagState &state);
    void writeOnTagWriter(std::function<void()> write);

    const QList<QUrl> m_urls;
    WorkerRunner m_runWorker;
    TagState m_state;
    bool m_hasLoaded = false;
    quint64 m_readGeneration = 0;
};
