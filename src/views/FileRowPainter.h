#pragma once

#include "browser/FileItem.h"

#include <QFont>
#include <QRectF>
#include <utility>

class FileItemCellServices;
class QImage;
class QModelIndex;
class QPainter;
class QPalette;
class QStyleOptionViewItem;
struct TagDotLayout;

// Paints one file row as the column view and the list view's Name column show it: the item's
// icon (or a small thumbnail of a picture or movie), its name, one dot per colour tag and a mark
// for further tags, a ring over the icon while an operation still writes the item, and, where
// the view's layout asks for them, a chevron for rows that lead into a folder and the drop-zone
// badge. A cut, hidden or unfinished item is drawn at 0.4 opacity; while the ring shows, only
// the icon, name and tag marks are dimmed. Painting reads memory only (see FileItemCellServices).
class FileRowPainter
{
public:
    static constexpr qreal kIconSide = 18;
    static constexpr qreal kThumbnailPoints = 16;
    static constexpr qreal kRingSide = 16;
    static constexpr qreal kArrowSide = 10;
    static constexpr qreal kBadgeSide = 12;

    // What differs between the views' rows. Rectangles are in the row's coordinates.
    struct Layout
    {
        qreal iconLeft = 4;
        // A chevron at the right end of rows that lead into a folder; the tag dots end before it.
        bool chevron = false;
        bool dropZoneBadge = false;
        Qt::TextElideMode nameElide = Qt::ElideRight;
        // Where the further-tags mark stands, y upwards from the dot container's lower edge.
        qreal markY = -3.5;
        // The mark and the chevron are drawn with antialiasing (they may stand between pixels).
        bool smoothMarks = false;

        QRectF iconRect(const QRectF &row) const;
        QRectF ringRect(const QRectF &row) const;
        QRectF arrowRect(const QRectF &row) const;
        QRectF badgeRect(const QRectF &row) const;
        QRectF dotsRect(const QRectF &row, qreal dotsWidth) const;
        QRectF nameRect(const QRectF &row, qreal dotsWidth) const;
        // Where the further-tags mark lies inside the dots container (y upwards from its bottom).
        QRectF markFrame(qsizetype dotCount, qreal dotsWidth) const;
    };

    FileRowPainter(FileItemCellServices &services, const Layout &layout) : m_services(services), m_layout(layout) {}

    const Layout &layout() const { return m_layout; }

    // The names' font (also the name editor's).
    static QFont nameFont(QFont font);
    // The row's and the content's opacity for the item's state.
    static std::pair<qreal, qreal> opacities(bool cut, bool hidden, bool inProgress, bool ringShown);
    // The tag dots the row shows (none before its tags were read).
    TagDotLayout tagDots(const FileItemPtr &item, const QModelIndex &index) const;

    // Paints the row's content over the background the delegate drew, into option.rect; the name
    // only when showName (an open editor stands over it otherwise).
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, const FileItemPtr &item,
               bool showName) const;

private:
    // The ring of a running transfer in rect: a track in Base, the done part in Highlight.
    static void paintProgressRing(QPainter *painter, const QRectF &rect, double fraction, const QPalette &palette);
    // image scaled into rect keeping its proportions and centred, over a faint shadow when shadow.
    static void paintThumbnail(QPainter *painter, const QRectF &rect, const QImage &image, bool shadow);

    FileItemCellServices &m_services;
    Layout m_layout;
};
