#pragma once

#include "browser/FileItem.h"
#include "platform/CancelToken.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <optional>

class FileInfoPanelViewModel;
class FileInfoTagSectionView;
class QLabel;
class QVBoxLayout;

// The Get Info window: one item's icon, name, kind, size, location and modification date, or,
// in summary mode, how many items a selection holds and their total size; under either, the tags
// of its items, read and edited through the window's own panel model. Sizes that need a
// walk through folders are added up on a worker while the window shows "calculating"; closing
// the window cancels the walk and drops its result. Each window lives in the class's list until
// it closes, then it goes away. Main thread only.
class FileInfoWindowController : public QWidget
{
    Q_OBJECT
public:
    // An empty list does nothing; summary: one window for all the URLs; otherwise one window per
    // URL.
    static void showWindows(const QList<QUrl> &urls, bool summary);
    // The windows open now, oldest first.
    static QList<FileInfoWindowController *> openWindows();
    // A pane's model read these items (a listing, or entries read anew in place): the windows
    // that show one of them with another size or date read their items again.
    static void noteItemsRead(const FileItemList &items);

    ~FileInfoWindowController() override;

    const QList<QUrl> &urls() const { return m_urls; }
    bool isSummary() const { return m_summary; }
    // The size text shown now (the walk's result once it has arrived).
    QString sizeText() const;
    bool isCalculating() const { return m_calculating; }
    FileInfoPanelViewModel *panelModel() const { return m_panelModel; }
    FileInfoTagSectionView *tagSection() const { return m_tagSection; }

    // Reads the items again (on a worker) and shows what they are now; the sizes of folders and
    // of a summary are counted again.
    void rereadItems();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Sizes the window to its content within the anchor's screen (the primary screen without an
    // anchor) and places it step cascade steps from the anchor's corner, whole on that screen.
    void placeOnScreen(const QWidget *anchor, int step);
    // Where frame's corner goes so that as much of it as fits lies within available.
    static QPoint keptOnScreen(const QRect &frame, const QRect &available);

private:
    FileInfoWindowController(const QList<QUrl> &urls, bool summary);
    void buildItemContent();
    void buildSummaryContent();
    void addTagSection(QVBoxLayout *layout);
    void showItemFacts(const FileItem &item);
    void startSizeCount();
    void cancelSizeCount();

    // The size and modification date of an item as the window last read it.
    struct ReadStamp
    {
        qint64 size = 0;
        std::optional<qint64> modificationMSecs;
        bool operator==(const ReadStamp &) const = default;
    };
    static ReadStamp stampOf(const FileItem &item) { return {item.size(), item.modificationMSecsSinceEpoch()}; }
    // Whether the listing shows one of the window's items other than it was read.
    bool showsOtherwiseThan(const FileItemList &items) const;

    const QList<QUrl> m_urls;
    const bool m_summary;
    QHash<QByteArray, ReadStamp> m_readStamps;
    bool m_hasBeenActive = false;
    quint64 m_rereadGeneration = 0;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_kindLabel = nullptr;
    QLabel *m_modifiedLabel = nullptr;
    QLabel *m_sizeLabel = nullptr;
    FileInfoPanelViewModel *m_panelModel = nullptr;
    FileInfoTagSectionView *m_tagSection = nullptr;
    bool m_calculating = false;
    CancelToken m_sizeCancel;
};
