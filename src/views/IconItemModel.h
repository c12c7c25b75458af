#pragma once

#include "browser/FileItem.h"
#include "browser/RefreshableListModel.h"
#include "browser/ThumbnailService.h"
#include "views/FileItemCellServices.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <memory>
#include <optional>

// The icon view's rows: one per listing item, in listing order. data() does no I/O: cut state,
// transfer progress, drop-zone badge and tags come from the file views' cell services (tags read
// on a worker for painted rows); content thumbnails are asked only for the rows on screen at the
// current icon size, their waits withdrawn when the rows scroll away, and a picture is taken only
// while its row still shows the same file at the same size. A row whose file's content changed
// (another size or modification date) asks again and shows the old picture until the new one
// comes.
class IconItemModel : public RefreshableListModel
{
    Q_OBJECT
public:
    enum Role {
        FileItemRole = Qt::UserRole + 1,
        TagColorsRole,          // TagColorList, as the attribute lists them
        HasAdditionalTagsRole,  // bool
        BadgeSymbolRole,        // QString, empty without a badge
        BadgeColorRole,         // QColor
        TransferFractionRole,   // double 0...1, invalid while nothing writes the item
        DimmedRole,             // bool: cut, hidden or still being written
        ThumbnailRole,          // QImage, null while there is none
        ThumbnailFramedRole,    // bool: the picture is of a document and gets a frame
        ThumbnailShadowRole,    // bool: a picture or movie, drawn with a shadow
    };

    explicit IconItemModel(FileItemCellSources sources = {}, QObject *parent = nullptr);
    ~IconItemModel() override;

    // Replaces every row (one reset) and reads the clipboard's cut set again. searchMode adds the
    // folder to each item's tooltip.
    void setItems(const FileItemList &items, bool searchMode);
    const FileItemList &items() const { return m_items; }
    // The same entries with some read anew (and perhaps in a new order): only those rows change,
    // pictures carry over. False, with nothing changed, when items are not the same entries.
    bool refreshItems(const FileItemList &items);
    // A newer listing of the same folder in which entries only left or came (see
    // ListingRowChanges): those rows are removed and inserted in place and the rest refreshed, so
    // the view keeps the selection, the current item and its scroll position, and the pictures on
    // their way follow their rows. False, with nothing changed, for any other listing, or one
    // scattered over so many runs of rows that a reset costs less.
    bool updateItems(const FileItemList &items);
    // The item of a row; null for a row outside the list.
    FileItemPtr itemAt(int row) const;

    // The edge of the icons; thumbnails of another size are dropped and asked again.
    void setIconSize(qreal size);
    qreal iconSize() const { return m_iconSize; }

    // The rows on screen (inclusive; first > last for none).
    void setVisibleRows(int first, int last);
    // Tells the view to draw these rows again (transfer progress); nothing is read.
    void refreshRows(int first, int last);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    FileItemCellServices &cellServices() const { return *m_cells; }
    int pendingThumbnailCount() const { return int(m_thumbnailTickets.size()); }

private:
    struct Decoration
    {
        TagColorList tintColors;
        QIcon tintedIcon;
        QImage thumbnail;
        ThumbnailStamp thumbnailStamp;                 // the content the thumbnail shows
        std::optional<ThumbnailStamp> thumbnailFailed; // content of which no picture could be made

        // Whether the file's picture at stamp is shown or known to be none.
        bool isSettled(const ThumbnailStamp &stamp) const
        {
            return (!thumbnail.isNull() && thumbnailStamp == stamp) || thumbnailFailed == stamp;
        }
    };

    // A wait for a row's picture; its answer goes to the row it holds, which moves with the row.
    struct PendingThumbnail
    {
        ThumbnailService::Ticket ticket = 0;
        std::shared_ptr<int> row;
    };

    bool isVisible(int row) const { return row >= m_firstVisible && row <= m_lastVisible; }
    std::optional<FileItemDecorations::TagAnswer> tagsOf(const FileItemPtr &item, int row) const;
    QIcon iconOf(const FileItemPtr &item, int row) const;
    void requestThumbnails();
    void removeItemRows(int first, int last);
    void insertItemRows(int first, const FileItemList &items);
    // Waits of rows below first move by delta rows; those of [first, last] are withdrawn.
    void shiftPendingThumbnails(int first, int last, int delta);
    void cancelThumbnailsOutside(int first, int last);
    void cancelAllThumbnails();
    void applyThumbnail(int row, const FileItemPtr &item, qreal size, const QImage &image);
    QString toolTipFor(const FileItem &item) const;

    FileItemCellServices *m_cells = nullptr;
    FileItemList m_items;
    bool m_searchMode = false;
    qreal m_iconSize = 48;
    int m_firstVisible = 0;
    int m_lastVisible = -1;

    mutable QHash<QByteArray, Decoration> m_decorations;
    QHash<int, PendingThumbnail> m_thumbnailTickets; // by row
    bool m_holdThumbnailRequests = false;
};
