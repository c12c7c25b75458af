#pragma once

#include <QRectF>

class QImage;
class QPainter;
class QPalette;

// Painting shared by the row cells of the list and column views.
class RowCellPainting
{
public:
    // The ring of a running transfer in rect: a track in Base, the done part in Highlight.
    static void paintProgressRing(QPainter *painter, const QRectF &rect, double fraction, const QPalette &palette);
    // image scaled into rect keeping its proportions and centred, over a faint shadow when shadow.
    static void paintThumbnail(QPainter *painter, const QRectF &rect, const QImage &image, bool shadow);
};
