#include "browser/FileItem.h"
#include "platform/ByteCountText.h"
#include "platform/ContentReaders.h"
#include "platform/L10n.h"
#include "platform/MovieFrame.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/PreviewView.h"

#include "support/AnimatedGif.h"
#include "support/EventLoop.h"
#include "support/MjpegMovie.h"
#include "support/NamedPipe.h"
#include "support/TempTree.h"
#include "support/ZipWriter.h"
#include "support/ui/Snapshot.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMediaPlayer>
#include <QMovie>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPixmap>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QThreadPool>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QtEndian>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

namespace {

QByteArray silentWave(int samples)
{
    QByteArray data;
    auto put32 = [&](quint32 v) { v = qToLittleEndian(v); data.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&](quint16 v) { v = qToLittleEndian(v); data.append(reinterpret_cast<const char *>(&v), 2); };
    data.append("RIFF");
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    data.append("data");
    put32(samples * 2);
    data.append(QByteArray(samples * 2, '\0'));
    return data;
}

class PreviewViewTest : public testing::Test
{
protected:
    TempTree tree;
    PreviewView view;

    PreviewView::Kind show(const QString &path) { return showIn(view, path); }

    static PreviewView::Kind showIn(PreviewView &preview, const QString &path)
    {
        QSignalSpy ready(&preview, &PreviewView::previewReady);
        preview.setPreviewItem(QFile::encodeName(path));
        EXPECT_TRUE(waitUntil([&] { return ready.count() > 0; }));
        return preview.kind();
    }

    // A three-frame movie (red, green, blue) of its own.
    QString movie()
    {
        return tree.file(QStringLiteral("clip.avi"), MjpegMovie::make(QSize(64, 48), {Qt::red, Qt::green, Qt::blue}));
    }

    bool canDecodeMovies()
    {
        const std::atomic<bool> running{false};
        return !MovieFrame::first(QFile::encodeName(movie()), QSize(64, 48), running).isNull();
    }

    // The frame a video's surface holds, as a picture.
    static QImage surfaceFrame(QVideoWidget &video)
    {
        QVideoFrame frame = video.videoSink()->videoFrame();
        return frame.isValid() ? frame.toImage() : QImage();
    }
    static QColor centreOf(const QImage &image)
    {
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // Whether the picture's centre is of the colour (the movie's frames are plain colours).
    static bool isMostly(const QImage &image, const QColor &colour)
    {
        const QColor centre = centreOf(image);
        const auto near = [](int a, int b) { return std::abs(a - b) < 60; };
        return centre.isValid() && near(centre.red(), colour.red()) && near(centre.green(), colour.green())
               && near(centre.blue(), colour.blue());
    }

    // Shows the movie in the view on screen; whether it shows as a movie.
    bool showMovie()
    {
        view.resize(400, 300);
        view.show();
        return QTest::qWaitForWindowExposed(&view) && show(movie()) == PreviewView::Kind::media;
    }
};

TEST_F(PreviewViewTest, EachKindOfFileShowsItsOwnPreview)
{
    view.resize(400, 300);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString png = tree.path(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(png));
    const QString pdf = tree.path(QStringLiteral("paper.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Hello"));
    }
    struct Case
    {
        const char *what;
        QString path;
        PreviewView::Kind kind;
    };
    const QList<Case> cases = {
        {"picture", png, PreviewView::Kind::image},
        {"text", tree.file(QStringLiteral("notes.txt"), "hello\n"), PreviewView::Kind::text},
        {"pdf", pdf, PreviewView::Kind::pdf},
        {"sound", tree.file(QStringLiteral("quiet.wav"), silentWave(800)), PreviewView::Kind::media},
        {"unknown", tree.file(QStringLiteral("data.bin"), QByteArray(1500, '\x01')), PreviewView::Kind::icon},
        {"undecodable picture", tree.file(QStringLiteral("broken.png"), "not a picture"), PreviewView::Kind::icon},
        {"missing", tree.path(QStringLiteral("gone.txt")), PreviewView::Kind::icon},
        {"folder", tree.folder(QStringLiteral("folder")), PreviewView::Kind::icon},
        // Never opened for reading: nobody writes to it, so a read would wait forever.
        {"named pipe", tree.path(QStringLiteral("pipe.txt")), PreviewView::Kind::icon},
    };
    const NamedPipe pipe(tree.path(QStringLiteral("pipe.txt")));
    ASSERT_TRUE(pipe.isMade());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(show(c.path), c.kind);
        snapshotWidget(&view, QStringLiteral("preview-") + QString::fromLatin1(c.what).replace(' ', '-'));
    }
    // The sound waits for the user, on a plain screen: no video surface is started for it.
    show(tree.path(QStringLiteral("quiet.wav")));
    EXPECT_NE(view.mediaPlayer()->playbackState(), QMediaPlayer::PlayingState);
    auto *video = view.findChild<QVideoWidget *>();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isHidden());
}

// A movie the installed decoders cannot read falls back to the icon form with its name, kind
// and size, instead of a black box whose play button does nothing.
TEST_F(PreviewViewTest, AMovieThatCannotBeDecodedShowsTheIconForm)
{
    const QString movie = tree.file(QStringLiteral("clip.mp4"), QByteArray(4096, '\x07'));
    show(movie);
    EXPECT_TRUE(waitUntil([&] { return view.kind() == PreviewView::Kind::icon; }));
    QStringList texts;
    for (const QLabel *label : view.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("clip.mp4"))) << texts.join('|').toStdString();
}

// A screen reader reads the movie's play button by its name, not as an unnamed check box.
TEST_F(PreviewViewTest, ThePlayButtonHasAName)
{
    auto *play = view.findChild<QToolButton *>();
    ASSERT_NE(play, nullptr);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(play);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty());
}

// Before Play a movie shows its first frame, not a black box, and a play button drawn in the
// colour of text, not a faint outline that reads as disabled. It never starts by itself.
TEST_F(PreviewViewTest, AMovieShowsItsFirstFrameAndAClearPlayButtonUntilItPlays)
{
    if (!canDecodeMovies())
        GTEST_SKIP() << "no installed media decoder reads a Motion JPEG movie";
    ASSERT_TRUE(showMovie());

    auto *video = view.findChild<QVideoWidget *>();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*video), Qt::red); }))
        << "the first frame is shown; at the centre: " << centreOf(surfaceFrame(*video)).name().toStdString();
    EXPECT_TRUE(video->isVisible());
    EXPECT_NE(view.mediaPlayer()->playbackState(), QMediaPlayer::PlayingState);

    auto *play = view.findChild<QToolButton *>();
    ASSERT_NE(play, nullptr);
    const QImage symbol = play->icon().pixmap(PreviewView::kPlaySymbolSide).toImage();
    const QColor text = view.palette().color(QPalette::Text);
    int solid = 0;
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x) {
            const QColor pixel = symbol.pixelColor(x, y);
            if (pixel.alpha() < 250)
                continue;
            ++solid;
            EXPECT_EQ(pixel.rgb(), text.rgb()) << x << "," << y;
        }
    }
    EXPECT_GT(solid, symbol.width() * symbol.height() / 8) << "the symbol is drawn solid, not as a faint outline";
}

// Play keeps the first frame on the screen until the movie's own frames replace it: the video's
// surface shows the poster from before Play, so it never goes black at Play, as it did for about
// a second while a surface shown only then started.
TEST_F(PreviewViewTest, PlayKeepsThePosterUntilTheMoviesFramesReplaceIt)
{
    if (!canDecodeMovies())
        GTEST_SKIP() << "no installed media decoder reads a Motion JPEG movie";
    ASSERT_TRUE(showMovie());
    auto *video = view.findChild<QVideoWidget *>();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*video), Qt::red); })) << "the poster shows";
    ASSERT_TRUE(video->isVisible()) << "on the video's own surface, before Play";
    int emptyFrames = 0;
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged, &view,
                     [&](const QVideoFrame &frame) { emptyFrames += frame.isValid() ? 0 : 1; });

    view.findChild<QToolButton *>()->click();
    EXPECT_TRUE(isMostly(surfaceFrame(*video), Qt::red)) << "the poster stays at Play";
    EXPECT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*video), Qt::green); }))
        << "the movie plays on the same surface";
    EXPECT_EQ(emptyFrames, 0) << "the surface never went empty (black) on the way";
    EXPECT_TRUE(video->isVisible());
}

// Until Play the poster stays on the video's surface whatever empties it: the player empties the
// surface on its way to loading a movie, at times after the poster came, which left the column
// preview and Quick Look black with their play button. As Quick Look does after the column
// preview: a second preview, a window of its own, shows each movie's poster before Play (a second
// movie too), and Play then plays.
TEST_F(PreviewViewTest, ThePosterStaysOnTheSurfaceUntilPlayWhateverEmptiesIt)
{
    if (!canDecodeMovies())
        GTEST_SKIP() << "no installed media decoder reads a Motion JPEG movie";
    ASSERT_TRUE(showMovie());
    auto *video = view.findChild<QVideoWidget *>();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*video), Qt::red); })) << "the poster shows";
    // Emptied as the player empties it while it loads the movie.
    video->videoSink()->setVideoFrame(QVideoFrame());
    EXPECT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*video), Qt::red); })) << "the poster comes back";

    const QString second = tree.file(QStringLiteral("second.avi"),
                                     MjpegMovie::make(QSize(64, 48), {Qt::blue, Qt::green, Qt::red}));
    PreviewView panel;
    panel.resize(400, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    struct Step
    {
        const char *what;
        QString path;
        QColor poster;
    };
    for (const Step &step : {Step{"the first movie", movie(), Qt::red}, Step{"a second movie", second, Qt::blue}}) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(showIn(view, step.path), PreviewView::Kind::media);
        ASSERT_EQ(showIn(panel, step.path), PreviewView::Kind::media);
        auto *shown = panel.findChild<QVideoWidget *>();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*shown), step.poster); }));
        shown->videoSink()->setVideoFrame(QVideoFrame());
        EXPECT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*shown), step.poster); }))
            << "at the centre: " << centreOf(surfaceFrame(*shown)).name().toStdString();
        EXPECT_NE(panel.mediaPlayer()->playbackState(), QMediaPlayer::PlayingState);
    }
    panel.findChild<QToolButton *>()->click();
    auto *shown = panel.findChild<QVideoWidget *>();
    EXPECT_TRUE(waitUntil([&] { return isMostly(surfaceFrame(*shown), Qt::green); })) << "Play plays";
}

// A movie played to its end offers Play again, and one click plays it from its beginning.
TEST_F(PreviewViewTest, AMoviePlayedToItsEndPlaysAgainFromTheStartWithOneClick)
{
    if (!canDecodeMovies())
        GTEST_SKIP() << "no installed media decoder reads a Motion JPEG movie";
    ASSERT_TRUE(showMovie());
    auto *play = view.findChild<QToolButton *>();
    ASSERT_NE(play, nullptr);
    QMediaPlayer *player = view.mediaPlayer();
    QSignalSpy statuses(player, &QMediaPlayer::mediaStatusChanged);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        statuses.clear();
        play->click();
        ASSERT_TRUE(waitUntil([&] {
            return std::any_of(statuses.cbegin(), statuses.cend(), [](const QList<QVariant> &signal) {
                return signal.at(0).value<QMediaPlayer::MediaStatus>() == QMediaPlayer::EndOfMedia;
            });
        })) << "played through once the button was clicked once";
        EXPECT_FALSE(play->isChecked()) << "the button offers Play again";
    }
}

// A picture of several frames plays, at the size its still would have, and only while it shows.
TEST_F(PreviewViewTest, AnAnimatedGifPlaysAtTheSizeOfItsStill)
{
    view.resize(160, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Twice as wide as the view: shown at the view's width, half as high.
    const QString gif = tree.file(QStringLiteral("blink.gif"), AnimatedGif::make(QSize(320, 80), {Qt::red, Qt::blue}));
    ASSERT_EQ(show(gif), PreviewView::Kind::image);
    const auto centre = [&] { return view.grab().toImage().pixelColor(view.width() / 2, view.height() / 2); };
    const QColor first = centre();
    EXPECT_TRUE(waitUntil([&] { return centre() != first; })) << "still " << first.name().toStdString();

    const QList<QLabel *> labels = view.findChildren<QLabel *>();
    const auto playing = std::find_if(labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->movie(); });
    ASSERT_NE(playing, labels.cend());
    QMovie *movie = (*playing)->movie();
    EXPECT_EQ(movie->currentPixmap().size(), QSize(320, 80).scaled(view.size(), Qt::KeepAspectRatio));

    view.hide();
    EXPECT_EQ(movie->state(), QMovie::Paused);
    view.show();
    EXPECT_EQ(movie->state(), QMovie::Running);
}

// The picture a preview shows: the label's, or the playing movie's current frame; null when none.
QPixmap shownPicture(const PreviewView &view)
{
    for (const QLabel *label : view.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&view))
            continue;
        if (label->movie())
            return label->movie()->currentPixmap();
        if (!label->pixmap().isNull())
            return label->pixmap();
    }
    return {};
}

// A still or a playing GIF is fitted to the preview at every size, as when it was read: made
// smaller to fit, never larger than it is. Narrowed, it was cut to a slice; widened, it stayed
// small.
TEST_F(PreviewViewTest, APictureIsFittedToThePreviewAtEverySize)
{
    const QSize pictureSize(240, 160);
    QImage still(pictureSize, QImage::Format_RGB32);
    still.fill(Qt::darkCyan);
    ASSERT_TRUE(still.save(tree.path(QStringLiteral("still.png"))));
    tree.file(QStringLiteral("blink.gif"), AnimatedGif::make(pictureSize, {Qt::red, Qt::blue}));
    struct Case
    {
        const char *what;
        const char *name;
        QSize first;
        QSize then;
    };
    // The column preview's area at its narrowest width, and Quick Look's.
    const QSize narrow(92, 122);
    const QSize wide(400, 300);
    const QList<Case> cases = {
        {"a still shown small, then enlarged", "still.png", narrow, wide},
        {"a still shown large, then shrunk", "still.png", wide, narrow},
        {"a GIF shown small, then enlarged", "blink.gif", narrow, wide},
        {"a GIF shown large, then shrunk", "blink.gif", wide, narrow},
    };
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tree.path(QString::fromLatin1(c.name));
        view.resize(c.first);
        ASSERT_TRUE(waitUntil([&] { return view.size() == c.first; }));
        ASSERT_EQ(show(path), PreviewView::Kind::image);
        ASSERT_TRUE(waitUntil([&] { return !shownPicture(view).isNull(); }));
        const QSize before = shownPicture(view).size();

        PreviewView fresh;
        fresh.resize(c.then);
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        ASSERT_EQ(showIn(fresh, path), PreviewView::Kind::image);
        ASSERT_TRUE(waitUntil([&] { return !shownPicture(fresh).isNull(); }));
        const QSize expected = shownPicture(fresh).size();
        ASSERT_NE(expected, before);

        view.resize(c.then);
        EXPECT_TRUE(waitUntil([&] { return shownPicture(view).size() == expected; }, 3000))
            << "shown at " << shownPicture(view).width() << "x" << shownPicture(view).height() << ", a fresh show at "
            << expected.width() << "x" << expected.height();
    }
}

// A GIF's movie ends with its item: another item shown, or the same file written again as a
// still, leaves no movie playing nor held by a label.
TEST_F(PreviewViewTest, AGifsMovieEndsWhenAnotherItemOrAStillTakesItsPlace)
{
    view.resize(200, 150);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString other = tree.file(QStringLiteral("notes.txt"), "hello\n");
    struct Case
    {
        const char *what;
        bool rewrittenAsStill;
    };
    for (const Case &c : {Case{"another item shown", false}, Case{"the same path written again as a still", true}}) {
        SCOPED_TRACE(c.what);
        const QString gif = tree.file(QStringLiteral("blink.gif"), AnimatedGif::make(QSize(40, 30), {Qt::red, Qt::blue}));
        ASSERT_EQ(show(gif), PreviewView::Kind::image);
        const QList<QLabel *> labels = view.findChildren<QLabel *>();
        const auto playing = std::find_if(labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->movie(); });
        ASSERT_NE(playing, labels.cend());
        const QPointer<QMovie> movie = (*playing)->movie();
        ASSERT_EQ(movie->state(), QMovie::Running);

        if (c.rewrittenAsStill) {
            QImage still(40, 30, QImage::Format_RGB32);
            still.fill(Qt::green);
            ASSERT_TRUE(still.save(gif, "PNG"));
            view.reloadIfChanged();
            ASSERT_TRUE(waitUntil([&] { return view.shownImage().pixelColor(0, 0) == QColor(Qt::green); }));
            EXPECT_EQ(view.kind(), PreviewView::Kind::image);
        } else {
            ASSERT_EQ(show(other), PreviewView::Kind::text);
        }
        EXPECT_TRUE(movie.isNull());
        for (const QLabel *label : view.findChildren<QLabel *>())
            EXPECT_EQ(label->movie(), nullptr) << label->objectName().toStdString();
    }
}

TEST_F(PreviewViewTest, TextShowsOnlyTheFirst256KiB)
{
    const QString path = tree.file(QStringLiteral("long.txt"), QByteArray(300 * 1024, 'a'));
    ASSERT_EQ(show(path), PreviewView::Kind::text);
    EXPECT_EQ(view.shownText().size(), PreviewView::kTextPreviewBytes);
}

// The line under the icon form's name: the kind and, for a file, its size.
QString iconFormDetail(const PreviewView &view)
{
    for (const QLabel *label : view.findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral(" — ")))
            return label->text();
    }
    return {};
}

// A file without a preview of its own names its kind as the list's Kind column does, also when
// it cannot be read for its content: a pipe, a socket, a link that leads nowhere or in a loop.
TEST_F(PreviewViewTest, TheIconFormNamesTheFileItsKindAndSize)
{
    tree.file(QStringLiteral("data.bin"), QByteArray(1500, '\x01'));
    const NamedPipe pipe(tree.path(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.isMade());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    const auto closeSocket = qScopeGuard([socket] { ::close(socket); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(tree.path(QStringLiteral("socket")));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const auto link = [&](const char *target, const QString &name) {
        return ::symlink(target, QFile::encodeName(tree.path(name)).constData()) == 0;
    };
    ASSERT_TRUE(link("nowhere", QStringLiteral("dangling")));
    ASSERT_TRUE(link("loop-b", QStringLiteral("loop-a")));
    ASSERT_TRUE(link("loop-a", QStringLiteral("loop-b")));
    tree.folder(QStringLiteral("Folder"));
    tree.file(QStringLiteral("Foo.app/Contents/Info.plist"));

    struct Case
    {
        const char *what;
        QString name;
        bool folder = false; // named by its kind alone, without a size
    };
    const QList<Case> cases = {
        {"a file of unknown content", QStringLiteral("data.bin")},
        {"a named pipe", QStringLiteral("pipe")},
        {"a socket", QStringLiteral("socket")},
        {"a link that leads nowhere", QStringLiteral("dangling")},
        {"a link in a loop", QStringLiteral("loop-a")},
        {"a folder", QStringLiteral("Folder"), true},
        {"a package", QStringLiteral("Foo.app"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tree.path(c.name);
        ASSERT_EQ(show(path), PreviewView::Kind::icon);
        QStringList texts;
        for (const QLabel *label : view.findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(c.name)) << texts.join('|').toStdString();
        const QString listedKind = FileItem(QUrl::fromLocalFile(path)).kindDescription();
        if (c.folder) {
            EXPECT_TRUE(texts.contains(listedKind)) << texts.join('|').toStdString() << ", listed as "
                                                    << listedKind.toStdString();
            continue;
        }
        EXPECT_TRUE(iconFormDetail(view).startsWith(listedKind + QStringLiteral(" — ")))
            << iconFormDetail(view).toStdString() << ", listed as " << listedKind.toStdString();
    }
    EXPECT_EQ(FileItem(QUrl::fromLocalFile(tree.path(QStringLiteral("Folder")))).kindDescription(),
              L10n::text(QStringLiteral("file.type.folder")));
    EXPECT_EQ(FileItem(QUrl::fromLocalFile(tree.path(QStringLiteral("Foo.app")))).kindDescription(),
              L10n::text(QStringLiteral("file.type.package")));
    show(tree.path(QStringLiteral("data.bin")));
    EXPECT_TRUE(iconFormDetail(view).endsWith(ByteCountText::file(1500))) << iconFormDetail(view).toStdString();
}

// In the narrowest column preview the icon form is whole: its icon no wider than the page, its
// name cut in the middle and its kind and size at the tail, so that both lines fit; also once a
// wider preview is narrowed.
TEST_F(PreviewViewTest, TheIconFormFitsANarrowPreview)
{
    const QString name = QStringLiteral("quarterly figures archive.zip");
    const QString zip = tree.file(name, ZipWriter().add(ZipWriter::stored("figures.txt", "1 2 3\n")).build());
    // The preview's area in the narrowest column, where the column sets its size.
    const QSize narrow(95, 124);
    QWidget column;
    column.resize(400, 300);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    struct Case
    {
        const char *what;
        QSize first;
    };
    for (const Case &c : {Case{"shown narrow", narrow}, Case{"shown wide, then narrowed", QSize(400, 300)}}) {
        SCOPED_TRACE(c.what);
        PreviewView preview(&column);
        preview.setGeometry(QRect(QPoint(), c.first));
        preview.show();
        ASSERT_EQ(showIn(preview, zip), PreviewView::Kind::icon);
        preview.setGeometry(QRect(QPoint(), narrow));
        drainEvents();

        const QList<QLabel *> labels = preview.findChildren<QLabel *>();
        const auto icon = std::find_if(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
            return label->isVisibleTo(&preview) && !label->pixmap().isNull();
        });
        ASSERT_NE(icon, labels.cend());
        const QSizeF iconSize = (*icon)->pixmap().deviceIndependentSize();
        EXPECT_LE(iconSize.width(), narrow.width());
        EXPECT_TRUE(QSizeF((*icon)->contentsRect().size()).expandedTo(iconSize) == QSizeF((*icon)->contentsRect().size()))
            << "the icon is not cropped by its label: " << iconSize.width() << "x" << iconSize.height() << " in "
            << (*icon)->width() << "x" << (*icon)->height();
        const QRect iconArea((*icon)->mapTo(&preview, QPoint()), (*icon)->size());
        EXPECT_TRUE(preview.rect().contains(iconArea)) << "the icon's label lies inside the preview";

        const auto lineOf = [&](const std::function<bool(const QString &)> &matches) -> ElidedLabel * {
            for (QLabel *label : labels) {
                if (matches(label->text()))
                    return qobject_cast<ElidedLabel *>(label);
            }
            return nullptr;
        };
        ElidedLabel *nameLine = lineOf([&](const QString &text) { return text == name; });
        ElidedLabel *detailLine = lineOf([](const QString &text) { return text.contains(QStringLiteral(" — ")); });
        ASSERT_NE(nameLine, nullptr) << "the name is a line that elides";
        ASSERT_NE(detailLine, nullptr) << "the kind and size are a line that elides";
        for (const ElidedLabel *line : {nameLine, detailLine}) {
            EXPECT_TRUE(preview.rect().contains(QRect(line->mapTo(&preview, QPoint()), line->size())))
                << "the line lies inside the preview";
            const QString shown = line->shownText();
            EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width()) << shown.toStdString();
            EXPECT_TRUE(shown == line->text() || shown.contains(QStringLiteral("…"))) << shown.toStdString();
        }
        const QString shownName = nameLine->shownText();
        EXPECT_TRUE(shownName.startsWith(name.left(1)) && shownName.endsWith(QStringLiteral(".zip")) && shownName.contains(QStringLiteral("…")))
            << "cut in the middle: " << shownName.toStdString();
        EXPECT_TRUE(detailLine->shownText().startsWith(detailLine->text().left(3))) << detailLine->shownText().toStdString();
    }
}

// A file written while it is shown (a log, a document saved again) is read again in place: the
// reader stays where they scrolled to, and a text whose part shown did not change is not laid
// out again.
TEST_F(PreviewViewTest, ContentReadAgainKeepsTheReadersPlace)
{
    view.resize(400, 300);
    view.show();
    QByteArray lines;
    for (int line = 0; line < 400; ++line)
        lines += "line " + QByteArray::number(line) + '\n';
    const QString log = tree.file(QStringLiteral("growing.txt"), lines);
    ASSERT_EQ(show(log), PreviewView::Kind::text);
    auto *text = view.findChild<QPlainTextEdit *>();
    text->verticalScrollBar()->setValue(150);
    const auto firstVisibleLine = [&] { return text->cursorForPosition(QPoint(4, 4)).block().text(); };
    const QString first = firstVisibleLine();
    ASSERT_NE(first, QStringLiteral("line 0"));

    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("line 400\n");
    }
    view.reloadIfChanged();
    ASSERT_TRUE(waitUntil([&] { return view.shownText().endsWith(QStringLiteral("line 400\n")); }));
    EXPECT_EQ(firstVisibleLine(), first);

    // Touched, the same text: shown as it is, not laid out again.
    QSignalSpy laidOut(text, &QPlainTextEdit::textChanged);
    const struct timespec touched[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(log).constData(), touched, 0), 0);
    view.reloadIfChanged();
    ContentReaders::pool().waitForDone();
    drainEvents();
    EXPECT_EQ(laidOut.count(), 0);
    EXPECT_EQ(firstVisibleLine(), first);

    // A document of several pages saved again with one more.
    const QString pdf = tree.path(QStringLiteral("pages.pdf"));
    const auto writePages = [&](int count) {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        for (int page = 0; page < count; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("Page %1").arg(page + 1));
        }
    };
    writePages(5);
    ASSERT_EQ(show(pdf), PreviewView::Kind::pdf);
    auto *pages = view.findChild<QPdfView *>();
    ASSERT_TRUE(waitUntil([&] { return pages->verticalScrollBar()->maximum() > 400; }));
    pages->verticalScrollBar()->setValue(400);
    writePages(6);
    view.reloadIfChanged();
    ASSERT_TRUE(waitUntil([&] { return view.pdfDocument() && view.pdfDocument()->pageCount() == 6; }));
    EXPECT_EQ(pages->verticalScrollBar()->value(), 400);
}

// Where a text is scrolled to: the paragraph at the top and which of its lines is the top one.
struct TopLine
{
    int block = -1;
    int line = -1;
    bool operator==(const TopLine &) const = default;
};

void PrintTo(const TopLine &top, std::ostream *out)
{
    *out << "paragraph " << top.block << ", line " << top.line;
}

TopLine topLineOf(QPlainTextEdit *text)
{
    const QTextCursor cursor = text->cursorForPosition(QPoint(4, 4));
    const QTextLayout *layout = cursor.block().layout();
    return {cursor.blockNumber(), layout ? layout->lineForTextPosition(cursor.positionInBlock()).lineNumber() : -1};
}

// A text read again shows the same line at the top, also when its lines wrap: the bar counts the
// wrapped lines the page has laid out so far, which a text just set has not.
TEST_F(PreviewViewTest, TextReadAgainKeepsItsTopLineWhetherItsLinesWrapOrNot)
{
    struct Case
    {
        const char *what;
        QSize size;
        int wordsPerLine;
    };
    // The column preview's area at the column's default width, and Quick Look's first size.
    const QList<Case> cases = {
        {"unwrapped", QSize(400, 300), 0},
        {"wrapped at the column preview's width", QSize(195, 253), 30},
        {"wrapped at the Quick Look size", QSize(640, 480), 30},
    };
    view.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        view.resize(c.size);
        const QByteArray words = QByteArray("word ").repeated(c.wordsPerLine);
        QByteArray lines;
        for (int line = 0; line < 400; ++line)
            lines += "line " + QByteArray::number(line) + ' ' + words + '\n';
        const QString log = tree.file(QStringLiteral("growing-%1.txt").arg(c.wordsPerLine) + QString::number(c.size.width()), lines);
        ASSERT_EQ(show(log), PreviewView::Kind::text);
        auto *text = view.findChild<QPlainTextEdit *>();
        // Down the text, with the top inside a wrapped paragraph where lines wrap.
        for (int value = 150; value < 160; ++value) {
            text->verticalScrollBar()->setValue(value);
            if (c.wordsPerLine == 0 || topLineOf(text).line > 0)
                break;
        }
        view.grab();
        const TopLine before = topLineOf(text);
        ASSERT_GT(before.block, 0);
        ASSERT_TRUE(c.wordsPerLine == 0 || before.line > 0) << testing::PrintToString(before);

        {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("line 400 " + words + '\n');
        }
        view.reloadIfChanged();
        ASSERT_TRUE(waitUntil([&] { return view.shownText().contains(QStringLiteral("line 400")); }));
        EXPECT_EQ(topLineOf(text), before) << "as the new text is set";
        drainEvents();
        view.grab();
        EXPECT_EQ(topLineOf(text), before) << "once it is drawn";
    }
}

// A text that shows other than its bytes (line ends of two characters, no-break spaces) is the
// same text when the file is touched or written again with the same bytes: not laid out again.
TEST_F(PreviewViewTest, TheSameTextIsNotLaidOutAgainWhateverItsLineEndsAndSpaces)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"line ends of two characters", QByteArray("first line\r\nsecond line\r\n").repeated(50)},
        {"no-break spaces", QByteArray("ten\xc2\xa0km, twelve\xc2\xa0kg\n").repeated(50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tree.file(QString::fromLatin1(c.what).replace(' ', '-') + QStringLiteral(".txt"), c.bytes);
        ASSERT_EQ(show(path), PreviewView::Kind::text);
        auto *text = view.findChild<QPlainTextEdit *>();
        QSignalSpy laidOut(text, &QPlainTextEdit::textChanged);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }
        const struct timespec touched[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), touched, 0), 0);
        view.reloadIfChanged();
        ContentReaders::pool().waitForDone();
        drainEvents();
        EXPECT_EQ(laidOut.count(), 0);
    }
}

TEST_F(PreviewViewTest, ANewerItemWinsOverALateRead)
{
    const QString first = tree.file(QStringLiteral("first.txt"), "first");
    const QString second = tree.file(QStringLiteral("second.txt"), "second");
    QSignalSpy ready(&view, &PreviewView::previewReady);
    view.setPreviewItem(QFile::encodeName(first));
    view.setPreviewItem(QFile::encodeName(second));
    ASSERT_TRUE(waitUntil([&] { return ready.count() > 0; }));
    drainEvents();
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(view.shownText(), QStringLiteral("second"));
    view.setPreviewItem(std::nullopt);
    EXPECT_EQ(view.kind(), PreviewView::Kind::none);
}

} // namespace
