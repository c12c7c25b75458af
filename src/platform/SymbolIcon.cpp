#include "platform/SymbolIcon.h"

#include "platform/IconTheme.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

// The outline of path drawn with a pen of width: round ends and corners, as the symbols' lines
// are drawn, unless a symbol asks for others (the stroker's own are square ends and bevelled
// corners).
QPainterPath outlineOf(const QPainterPath &path, qreal width, Qt::PenCapStyle cap = Qt::RoundCap,
                       Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(path);
}

// A path outlined with round caps and joins, as line symbols are drawn.
QPainterPath roundStroke(const QPainterPath &path, qreal width)
{
    return outlineOf(path, width).simplified();
}

// Shapes in a 1 x 1 square; the engine scales them to the requested rectangle.
QPainterPath tagShape()
{
    QPainterPath path;
    path.moveTo(0.08, 0.12);
    path.lineTo(0.5, 0.12);
    path.lineTo(0.92, 0.54);
    path.lineTo(0.54, 0.92);
    path.lineTo(0.08, 0.5);
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(0.3, 0.34), 0.08, 0.08);
    return path.subtracted(hole);
}

QPainterPath exclamationCircle()
{
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 1, 1));
    QPainterPath mark;
    mark.addRoundedRect(QRectF(0.44, 0.18, 0.12, 0.42), 0.06, 0.06);
    mark.addEllipse(QPointF(0.5, 0.74), 0.075, 0.075);
    return disc.subtracted(mark);
}

QPainterPath backwardArrowCircle()
{
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 1, 1));
    // A U-turn: a band from the right going up and round to the left, ending in a head.
    QPainterPath band;
    band.moveTo(0.72, 0.78);
    band.lineTo(0.72, 0.5);
    band.arcTo(QRectF(0.34, 0.26, 0.38, 0.38), 0, 90);
    band.lineTo(0.4, 0.26);
    QPainterPath cut = outlineOf(band, 0.11, Qt::FlatCap, Qt::BevelJoin);
    QPainterPath head;
    head.moveTo(0.22, 0.26);
    head.lineTo(0.42, 0.1);
    head.lineTo(0.42, 0.42);
    head.closeSubpath();
    cut = cut.united(head);
    return disc.subtracted(cut);
}

// A tick drawn as a stroked two-segment line.
QPainterPath checkmark()
{
    QPainterPath tick;
    tick.moveTo(0.16, 0.54);
    tick.lineTo(0.4, 0.78);
    tick.lineTo(0.86, 0.24);
    return roundStroke(tick, 0.13);
}

QPainterPath exclamationTriangle()
{
    QPainterPath triangle;
    triangle.moveTo(0.5, 0.06);
    triangle.lineTo(0.97, 0.9);
    triangle.lineTo(0.03, 0.9);
    triangle.closeSubpath();
    triangle = triangle.united(outlineOf(triangle, 0.08, Qt::SquareCap, Qt::RoundJoin));
    QPainterPath mark;
    mark.addRoundedRect(QRectF(0.45, 0.32, 0.1, 0.34), 0.05, 0.05);
    mark.addEllipse(QPointF(0.5, 0.77), 0.06, 0.06);
    return triangle.subtracted(mark);
}

QPainterPath crossCircle()
{
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 1, 1));
    QPainterPath cross;
    cross.moveTo(0.32, 0.32);
    cross.lineTo(0.68, 0.68);
    cross.moveTo(0.68, 0.32);
    cross.lineTo(0.32, 0.68);
    return disc.subtracted(outlineOf(cross, 0.11, Qt::RoundCap, Qt::BevelJoin));
}

QPainterPath chevronRight()
{
    QPainterPath stroke;
    stroke.moveTo(0.34, 0.12);
    stroke.lineTo(0.7, 0.5);
    stroke.lineTo(0.34, 0.88);
    return roundStroke(stroke, 0.16);
}

QPainterPath chevronLeft()
{
    QPainterPath stroke;
    stroke.moveTo(0.66, 0.12);
    stroke.lineTo(0.3, 0.5);
    stroke.lineTo(0.66, 0.88);
    return roundStroke(stroke, 0.16);
}

// An outlined rounded rectangle with inner dividers: vertical lines at the columns' x from
// columnTop down, horizontal lines at the rows' y across.
QPainterPath dividedRectangle(const QList<qreal> &columns, const QList<qreal> &rows, qreal columnTop = 0.14)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.06, 0.14, 0.88, 0.72), 0.12, 0.12);
    const auto outline9 = [](const QPainterPath &path) { return outlineOf(path, 0.09, Qt::SquareCap, Qt::BevelJoin); };
    QPainterPath lines = outline9(outline);
    for (qreal x : columns) {
        QPainterPath line;
        line.moveTo(x, columnTop);
        line.lineTo(x, 0.86);
        lines = lines.united(outline9(line));
    }
    for (qreal y : rows) {
        QPainterPath line;
        line.moveTo(0.06, y);
        line.lineTo(0.94, y);
        lines = lines.united(outline9(line));
    }
    return lines.simplified();
}

QPainterPath rectangleSplit3x1()
{
    return dividedRectangle({0.36, 0.64}, {});
}

QPainterPath rectangleSplit2x1()
{
    return dividedRectangle({0.5}, {});
}

// A window with its title band at the top and its body split in two columns; shown mirrored,
// it reads as two panes over a third.
QPainterPath windowSplit2x1()
{
    return dividedRectangle({0.5}, {0.34}, 0.34);
}

// Three bullets, each with its line.
QPainterPath listBullets()
{
    QPainterPath path;
    for (qreal y : {0.2, 0.5, 0.8}) {
        path.addEllipse(QPointF(0.14, y), 0.08, 0.08);
        path.addRoundedRect(QRectF(0.32, y - 0.05, 0.6, 0.1), 0.05, 0.05);
    }
    return path;
}

// Four rounded squares.
QPainterPath grid2x2()
{
    QPainterPath path;
    for (qreal x : {0.08, 0.56})
        for (qreal y : {0.08, 0.56})
            path.addRoundedRect(QRectF(x, y, 0.36, 0.36), 0.08, 0.08);
    return path;
}

// A gear: a ring with eight teeth.
QPainterPath gear()
{
    QPainterPath body;
    body.addEllipse(QPointF(0.5, 0.5), 0.33, 0.33);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-0.07, -0.47, 0.14, 0.2), 0.03, 0.03);
        QTransform turn;
        turn.translate(0.5, 0.5);
        turn.rotate(i * 45.0);
        body = body.united(turn.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
    return body.subtracted(hole);
}

// A window outline whose left column is filled: a sidebar beside the content.
QPainterPath windowWithSidebar()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.08, 0.16, 0.84, 0.68), 0.1, 0.1);
    QPainterPath column;
    column.addRoundedRect(QRectF(0.08, 0.16, 0.3, 0.68), 0.1, 0.1);
    return outlineOf(frame, 0.08, Qt::SquareCap, Qt::RoundJoin).united(column).simplified();
}

// A page with a folded corner and a plus sign on it.
QPainterPath documentWithPlus()
{
    QPainterPath page;
    page.moveTo(0.2, 0.06);
    page.lineTo(0.58, 0.06);
    page.lineTo(0.8, 0.28);
    page.lineTo(0.8, 0.94);
    page.lineTo(0.2, 0.94);
    page.closeSubpath();
    page.moveTo(0.56, 0.08);
    page.lineTo(0.56, 0.3);
    page.lineTo(0.78, 0.3);
    QPainterPath plus;
    plus.moveTo(0.5, 0.46);
    plus.lineTo(0.5, 0.78);
    plus.moveTo(0.34, 0.62);
    plus.lineTo(0.66, 0.62);
    return outlineOf(page, 0.08).united(outlineOf(plus, 0.08)).simplified();
}

// A bell with its clapper below.
QPainterPath bell()
{
    QPainterPath body;
    body.moveTo(0.12, 0.76);
    body.lineTo(0.88, 0.76);
    body.cubicTo(0.76, 0.64, 0.76, 0.56, 0.76, 0.42);
    body.cubicTo(0.76, 0.24, 0.64, 0.12, 0.5, 0.12);
    body.cubicTo(0.36, 0.12, 0.24, 0.24, 0.24, 0.42);
    body.cubicTo(0.24, 0.56, 0.24, 0.64, 0.12, 0.76);
    body.closeSubpath();
    body.addEllipse(QPointF(0.5, 0.86), 0.09, 0.08);
    body.addEllipse(QPointF(0.5, 0.1), 0.06, 0.06);
    return body.simplified();
}

// An open tray with an arrow coming down into it.
QPainterPath trayWithArrow()
{
    QPainterPath tray;
    tray.moveTo(0.1, 0.56);
    tray.lineTo(0.34, 0.56);
    tray.lineTo(0.4, 0.68);
    tray.lineTo(0.6, 0.68);
    tray.lineTo(0.66, 0.56);
    tray.lineTo(0.9, 0.56);
    tray.lineTo(0.9, 0.88);
    tray.lineTo(0.1, 0.88);
    tray.closeSubpath();
    QPainterPath arrow;
    arrow.moveTo(0.5, 0.08);
    arrow.lineTo(0.5, 0.46);
    arrow.moveTo(0.36, 0.33);
    arrow.lineTo(0.5, 0.47);
    arrow.lineTo(0.64, 0.33);
    return outlineOf(tray, 0.07, Qt::SquareCap, Qt::RoundJoin).united(outlineOf(arrow, 0.08)).simplified();
}

QPainterPath roundedSquareOutline(const QRectF &rect)
{
    QPainterPath square;
    square.addRoundedRect(rect, 0.12, 0.12);
    return square;
}

// A square with an arrow leaving it towards the upper right.
QPainterPath arrowOutOfSquare()
{
    QPainterPath path = roundedSquareOutline(QRectF(0.1, 0.1, 0.8, 0.8));
    path.moveTo(0.36, 0.64);
    path.lineTo(0.66, 0.34);
    path.moveTo(0.42, 0.34);
    path.lineTo(0.66, 0.34);
    path.lineTo(0.66, 0.58);
    return roundStroke(path, 0.08);
}

// A closed box seen from the front, its lid band across the top.
QPainterPath shippingBox()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0.12, 0.2, 0.76, 0.66), 0.06, 0.06);
    path.moveTo(0.12, 0.38);
    path.lineTo(0.88, 0.38);
    path.moveTo(0.5, 0.2);
    path.lineTo(0.5, 0.38);
    return roundStroke(path, 0.08);
}

// A bar with arrows pointing away from it, up and down.
QPainterPath expandVertical()
{
    QPainterPath path;
    path.moveTo(0.18, 0.5);
    path.lineTo(0.82, 0.5);
    for (const qreal sign : {-1.0, 1.0}) {
        path.moveTo(0.5, 0.5 + sign * 0.14);
        path.lineTo(0.5, 0.5 + sign * 0.4);
        path.moveTo(0.36, 0.5 + sign * 0.26);
        path.lineTo(0.5, 0.5 + sign * 0.4);
        path.lineTo(0.64, 0.5 + sign * 0.26);
    }
    return roundStroke(path, 0.08);
}

// A page with a zipper's teeth down its middle.
QPainterPath zipperPage()
{
    QPainterPath page;
    page.addRoundedRect(QRectF(0.2, 0.06, 0.6, 0.88), 0.08, 0.08);
    QPainterPath teeth;
    for (int i = 0; i < 5; ++i) {
        const qreal y = 0.16 + i * 0.1;
        teeth.addRect(QRectF(i % 2 ? 0.5 : 0.42, y, 0.08, 0.06));
    }
    teeth.addRoundedRect(QRectF(0.42, 0.66, 0.16, 0.16), 0.04, 0.04);
    return roundStroke(page, 0.07).united(teeth).simplified();
}

// A pencil lying from lower left to upper right.
QPainterPath pencil()
{
    QPainterPath body;
    body.moveTo(0.14, 0.86);
    body.lineTo(0.2, 0.64);
    body.lineTo(0.66, 0.18);
    body.lineTo(0.82, 0.34);
    body.lineTo(0.36, 0.8);
    body.closeSubpath();
    body.moveTo(0.58, 0.26);
    body.lineTo(0.74, 0.42);
    return roundStroke(body, 0.07);
}

// Two overlapping squares, the front one holding a plus.
QPainterPath plusSquareOnSquare()
{
    QPainterPath path = roundedSquareOutline(QRectF(0.3, 0.3, 0.6, 0.6));
    path.moveTo(0.1, 0.62);
    path.lineTo(0.1, 0.22);
    path.quadTo(0.1, 0.1, 0.22, 0.1);
    path.lineTo(0.62, 0.1);
    path.moveTo(0.6, 0.45);
    path.lineTo(0.6, 0.75);
    path.moveTo(0.45, 0.6);
    path.lineTo(0.75, 0.6);
    return roundStroke(path, 0.07);
}

// A bin crossed out by a slash.
QPainterPath trashSlash()
{
    QPainterPath path;
    path.moveTo(0.14, 0.24);
    path.lineTo(0.86, 0.24);
    path.moveTo(0.38, 0.24);
    path.lineTo(0.42, 0.12);
    path.lineTo(0.58, 0.12);
    path.lineTo(0.62, 0.24);
    path.moveTo(0.24, 0.24);
    path.lineTo(0.3, 0.88);
    path.lineTo(0.7, 0.88);
    path.lineTo(0.76, 0.24);
    path.moveTo(0.1, 0.1);
    path.lineTo(0.9, 0.9);
    return roundStroke(path, 0.07);
}

// A wand with a sparkle at its tip and two small stars beside it.
QPainterPath wandAndStars()
{
    QPainterPath wand;
    wand.moveTo(0.12, 0.88);
    wand.lineTo(0.62, 0.38);
    QPainterPath shape = roundStroke(wand, 0.1);
    const auto star = [](QPointF centre, qreal radius) {
        QPainterPath sparkle;
        sparkle.moveTo(centre.x(), centre.y() - radius);
        sparkle.quadTo(centre, QPointF(centre.x() + radius, centre.y()));
        sparkle.quadTo(centre, QPointF(centre.x(), centre.y() + radius));
        sparkle.quadTo(centre, QPointF(centre.x() - radius, centre.y()));
        sparkle.quadTo(centre, QPointF(centre.x(), centre.y() - radius));
        return sparkle;
    };
    shape = shape.united(star(QPointF(0.74, 0.26), 0.2));
    shape = shape.united(star(QPointF(0.32, 0.2), 0.1));
    shape = shape.united(star(QPointF(0.82, 0.7), 0.1));
    return shape.simplified();
}

// Three stacked bars, a grid of one column and three rows.
QPainterPath grid1x3()
{
    QPainterPath path;
    for (qreal y : {0.1, 0.4, 0.7})
        path.addRoundedRect(QRectF(0.1, y, 0.8, 0.22), 0.06, 0.06);
    return path;
}

// A triangle pointing right, its corners slightly rounded: start playing.
QPainterPath playTriangle()
{
    QPainterPath triangle;
    triangle.moveTo(0.24, 0.12);
    triangle.lineTo(0.86, 0.5);
    triangle.lineTo(0.24, 0.88);
    triangle.closeSubpath();
    return triangle.united(outlineOf(triangle, 0.06)).simplified();
}

// Two upright bars: pause.
QPainterPath pauseBars()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0.2, 0.12, 0.2, 0.76), 0.05, 0.05);
    path.addRoundedRect(QRectF(0.6, 0.12, 0.2, 0.76), 0.05, 0.05);
    return path;
}

const QHash<QString, QPainterPath (*)()> &paintedSymbols()
{
    static const QHash<QString, QPainterPath (*)()> table = {
        {QStringLiteral("tag.fill"), &tagShape},
        {QStringLiteral("exclamationmark.circle.fill"), &exclamationCircle},
        {QStringLiteral("arrow.uturn.backward.circle.fill"), &backwardArrowCircle},
        {QStringLiteral("checkmark"), &checkmark},
        {QStringLiteral("exclamationmark.triangle.fill"), &exclamationTriangle},
        {QStringLiteral("xmark.circle.fill"), &crossCircle},
        {QStringLiteral("chevron.right"), &chevronRight},
        {QStringLiteral("chevron.left"), &chevronLeft},
        {QStringLiteral("tag"), &tagShape},
        {QStringLiteral("rectangle.split.3x1"), &rectangleSplit3x1},
        {QStringLiteral("rectangle.split.2x1"), &rectangleSplit2x1},
        {QStringLiteral("uiwindow.split.2x1"), &windowSplit2x1},
        {QStringLiteral("tray.and.arrow.down"), &trayWithArrow},
        {QStringLiteral("list.bullet"), &listBullets},
        {QStringLiteral("square.grid.2x2"), &grid2x2},
        {QStringLiteral("gearshape"), &gear},
        {QStringLiteral("sidebar.left"), &windowWithSidebar},
        {QStringLiteral("doc.badge.plus"), &documentWithPlus},
        {QStringLiteral("bell"), &bell},
        {QStringLiteral("play.fill"), &playTriangle},
        {QStringLiteral("pause.fill"), &pauseBars},
    };
    return table;
}

// Symbols the icon theme should have, with a drawing of our own for themes that lack them.
const QHash<QString, QPainterPath (*)()> &fallbackSymbols()
{
    static const QHash<QString, QPainterPath (*)()> table = {
        {QStringLiteral("arrow.up.forward.square"), &arrowOutOfSquare},
        {QStringLiteral("shippingbox"), &shippingBox},
        {QStringLiteral("rectangle.expand.vertical"), &expandVertical},
        {QStringLiteral("zipper.page"), &zipperPage},
        {QStringLiteral("pencil"), &pencil},
        {QStringLiteral("plus.square.on.square"), &plusSquareOnSquare},
        {QStringLiteral("trash.slash"), &trashSlash},
        {QStringLiteral("wand.and.stars"), &wandAndStars},
        {QStringLiteral("rectangle.grid.1x3"), &grid1x3},
    };
    return table;
}

// Symbols are drawn in the colour of text where they are painted, so they read in light and dark
// alike; the colour is taken when painting, so a change of appearance shows at the next repaint.
QColor symbolColor(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

class PaintedSymbolEngine final : public QIconEngine
{
public:
    explicit PaintedSymbolEngine(QPainterPath shape) : m_shape(std::move(shape)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width(), rect.height());
        painter->fillPath(m_shape, symbolColor(mode));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new PaintedSymbolEngine(m_shape); }

private:
    QPainterPath m_shape;
};

// A theme's symbolic icon (drawn dark grey for light backgrounds) in the colour of text.
class TintedThemeSymbolEngine final : public QIconEngine
{
public:
    explicit TintedThemeSymbolEngine(QIcon source) : m_source(std::move(source)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The shape in its normal form: the disabled and selected looks come from the colour.
        const QSize pixels = size * scale;
        QPixmap shape = m_source.pixmap(pixels, QIcon::Normal, state);
        if (shape.isNull())
            return shape;
        QImage image = shape.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), symbolColor(mode));
        painter.end();
        QPixmap tinted = QPixmap::fromImage(std::move(image));
        tinted.setDevicePixelRatio(scale);
        return tinted;
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.availableSizes(mode, state);
    }

    QString iconName() override { return m_source.name(); }
    bool isNull() override { return m_source.isNull(); }
    QIconEngine *clone() const override { return new TintedThemeSymbolEngine(m_source); }

private:
    QIcon m_source;
};

} // namespace

QIcon SymbolIcon::named(const QString &name)
{
    if (const auto painted = paintedSymbols().find(name); painted != paintedSymbols().end())
        return QIcon(new PaintedSymbolEngine((*painted)()));
    // Platform symbol name -> freedesktop icon name.
    static const QHash<QString, QString> table = {
        {QStringLiteral("folder.fill"), QStringLiteral("folder")},
        {QStringLiteral("plus"), QStringLiteral("list-add-symbolic")},
        {QStringLiteral("xmark"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("desktopcomputer"), QStringLiteral("computer-symbolic")},
        {QStringLiteral("folder"), QStringLiteral("folder-symbolic")},
        {QStringLiteral("doc.text"), QStringLiteral("folder-documents-symbolic")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("folder-download-symbolic")},
        {QStringLiteral("photo"), QStringLiteral("folder-pictures-symbolic")},
        {QStringLiteral("music.note"), QStringLiteral("folder-music-symbolic")},
        {QStringLiteral("film"), QStringLiteral("folder-videos-symbolic")},
        {QStringLiteral("house"), QStringLiteral("user-home-symbolic")},
        {QStringLiteral("app.badge"), QStringLiteral("view-app-grid-symbolic")},
        {QStringLiteral("trash"), QStringLiteral("user-trash-symbolic")},
        {QStringLiteral("square.on.square"), QStringLiteral("view-dual-symbolic")},
        {QStringLiteral("square.stack.3d.up"), QStringLiteral("view-paged-symbolic")},
        {QStringLiteral("plus.rectangle.on.rectangle"), QStringLiteral("edit-copy-symbolic")},
        {QStringLiteral("server.rack"), QStringLiteral("network-server-symbolic")},
        {QStringLiteral("externaldrive"), QStringLiteral("drive-removable-media-symbolic")},
        {QStringLiteral("internaldrive"), QStringLiteral("drive-harddisk-symbolic")},
        {QStringLiteral("eject"), QStringLiteral("media-eject-symbolic")},
        {QStringLiteral("list.bullet"), QStringLiteral("view-list-symbolic")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("view-grid-symbolic")},
        {QStringLiteral("tray.and.arrow.down"), QStringLiteral("folder-download-symbolic")},
        {QStringLiteral("eye.fill"), QStringLiteral("view-reveal-symbolic")},
        {QStringLiteral("eye"), QStringLiteral("view-conceal-symbolic")},
        {QStringLiteral("ellipsis"), QStringLiteral("view-more-horizontal-symbolic")},
        {QStringLiteral("folder.badge.plus"), QStringLiteral("folder-new-symbolic")},
        {QStringLiteral("doc.badge.plus"), QStringLiteral("document-new-symbolic")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("send-to-symbolic")},
        {QStringLiteral("text.badge.plus"), QStringLiteral("list-add-symbolic")},
        {QStringLiteral("gearshape"), QStringLiteral("emblem-system-symbolic")},
        {QStringLiteral("plus.rectangle.on.folder"), QStringLiteral("tab-new-symbolic")},
        {QStringLiteral("macwindow.badge.plus"), QStringLiteral("window-new-symbolic")},
        {QStringLiteral("terminal"), QStringLiteral("utilities-terminal-symbolic")},
        {QStringLiteral("finder"), QStringLiteral("system-file-manager-symbolic")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous-symbolic")},
        {QStringLiteral("clock"), QStringLiteral("document-open-recent-symbolic")},
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information-symbolic")},
        {QStringLiteral("arrowshape.turn.up.right.circle.fill"), QStringLiteral("emblem-symbolic-link")},
        {QStringLiteral("uiwindow.split.2x1"), QStringLiteral("view-dual-symbolic")},
        {QStringLiteral("heart"), QStringLiteral("emblem-favorite-symbolic")},
        {QStringLiteral("heart.fill"), QStringLiteral("emblem-favorite-symbolic")},
        {QStringLiteral("icloud"), QStringLiteral("weather-overcast-symbolic")},
        {QStringLiteral("sidebar.left"), QStringLiteral("view-dual-symbolic")},
        {QStringLiteral("bell"), QStringLiteral("preferences-system-notifications-symbolic")},
        {QStringLiteral("arrow.up.forward.square"), QStringLiteral("document-open-symbolic")},
        {QStringLiteral("shippingbox"), QStringLiteral("package-x-generic-symbolic")},
        {QStringLiteral("rectangle.expand.vertical"), QStringLiteral("view-fullscreen-symbolic")},
        {QStringLiteral("zipper.page"), QStringLiteral("media-zip-symbolic")},
        {QStringLiteral("pencil"), QStringLiteral("document-edit-symbolic")},
        {QStringLiteral("plus.square.on.square"), QStringLiteral("edit-copy-symbolic")},
        {QStringLiteral("trash.slash"), QStringLiteral("edit-delete-symbolic")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("system-run-symbolic")},
        {QStringLiteral("rectangle.grid.1x3"), QStringLiteral("edit-select-all-symbolic")},
    };
    const QString themeName = table.value(name);
    if (themeName.isEmpty())
        return {};
    IconTheme::ensure();
    if (const auto fallback = fallbackSymbols().find(name);
        fallback != fallbackSymbols().end() && !QIcon::hasThemeIcon(themeName))
        return QIcon(new PaintedSymbolEngine((*fallback)()));
    if (!themeName.endsWith(QLatin1String("-symbolic")))
        return QIcon::fromTheme(themeName);
    return QIcon(new TintedThemeSymbolEngine(QIcon::fromTheme(themeName)));
}

QPixmap SymbolIcon::tinted(const QString &name, int side, const QColor &color, qreal devicePixelRatio)
{
    const QIcon icon = named(name);
    if (icon.isNull())
        return {};
    const int pixels = qMax(1, qRound(side * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    icon.paint(&painter, QRect(0, 0, pixels, pixels));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
