#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;
class TagEditorPopover;

// The one way to open the tag editor: the toolbar's tag menu and the panes' context menus call
// show(). At most one editor is open in the application: showing a new one closes the one that
// is open. The files' tags are read off the main thread; the editor opens when they arrive, and a
// newer show() drops an older one that is still reading. Main thread only.
class TagEditorPopoverPresenter : public QObject
{
    Q_OBJECT
public:
    static TagEditorPopoverPresenter &shared();

    // Opens the editor for urls (repeated files count once) next to anchorRect of anchorView.
    // completion runs after a successful Apply, before the editor closes. Nothing happens
    // without a URL.
    void show(const QList<QUrl> &urls, const QRect &anchorRect, QWidget *anchorView, Qt::Edge preferredEdge,
              std::function<void()> completion = {});

    // The editor shown last; empty after it closed itself through Apply or Cancel.
    TagEditorPopover *currentPopover() const { return m_currentPopover; }

    // The URLs without repeated files (same standardised path, byte for byte), first kept as given.
    static QList<QUrl> uniqueFileURLs(const QList<QUrl> &urls);
    static QStringList normalizedTagNames(const QStringList &names);
    // The names every file carries, in the first file's order and written form. Reads the files.
    static QStringList commonTagNames(const QList<QUrl> &urls);
    // The names any file carries, sorted for display. Reads the files.
    static QStringList allTagNames(const QList<QUrl> &urls);

    static constexpr int recentNameLimit = 30;

private:
    void present(const QList<QUrl> &urls, const QStringList &commonNames, const QStringList &suggestions,
                 const QRect &anchorRect, QWidget *anchorView, Qt::Edge preferredEdge,
                 std::function<void()> completion);
    void closeAfterApply(const std::function<void()> &completion);
    void closeAfterCancel();
    void closeCurrent();

    QPointer<TagEditorPopover> m_currentPopover;
    quint64 m_generation = 0;
};
