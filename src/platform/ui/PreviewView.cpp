#include "platform/ui/PreviewView.h"

#include "platform/ByteCountText.h"
#include "platform/ContentReaders.h"
#include "platform/EntryType.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/MovieFrame.h"
#include "platform/RegularFile.h"
#include "platform/SymbolIcon.h"
#include "platform/ui/ElidedLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QMovie>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QVideoWidget>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLargestImageSide = 2048;
// The icon form's icon: at most this large, and smaller in a narrow preview down to this.
constexpr int kLargestIconSide = 128;
constexpr int kSmallestIconSide = 16;
// An animated picture larger than this shows its first frame only: its bytes are held while it
// plays.
constexpr qint64 kLargestAnimationBytes = 64 * 1024 * 1024;

bool isKindOf(const QMimeType &mime, const QString &prefix)
{
    if (mime.name().startsWith(prefix))
        return true;
    const QStringList parents = mime.allAncestors();
    return std::any_of(parents.cbegin(), parents.cend(), [&](const QString &p) { return p.startsWith(prefix); });
}

PreviewView::ContentStamp stampOf(const struct stat &st)
{
    PreviewView::ContentStamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modificationNSecs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return stamp;
}

// The type the icon form names, as the file views name the entry: from its mode and name (a
// folder's name may make it a package), that of a link's target, or the link's own when it leads
// nowhere or in a loop. Empty when the entry cannot be found.
QString listedTypeOf(const QByteArray &path, bool *isDirectory)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0 && ::lstat(path.constData(), &st) != 0)
        return {};
    const QByteArray name = FilePath::lastComponent(path);
    *isDirectory = S_ISDIR(st.st_mode);
    return EntryType::of(st.st_mode & S_IFMT, name, *isDirectory && EntryType::hasPackageExtension(name));
}

} // namespace

std::optional<PreviewView::ContentStamp> PreviewView::contentStampOf(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

struct PreviewView::Loaded
{
    Kind kind = Kind::icon;
    QImage image;
    QByteArray animation; // a picture of several frames: its bytes, which play once it shows
    QString text;
    std::unique_ptr<QPdfDocument> pdf;
    QString listedType; // for the icon form
    bool isDirectory = false;
    qint64 size = 0;
    bool isMovie = false;
    std::optional<ContentStamp> stamp;

    // Runs on a worker: reads and decodes what the preview needs, never more.
    static std::shared_ptr<Loaded> read(const QByteArray &path, QThread *mainThread)
    {
        auto loaded = std::make_shared<Loaded>();
        // A pipe, socket or device shows its icon: reading it could wait forever.
        const int fd = RegularFile::openForReading(path);
        if (fd < 0) {
            loaded->listedType = listedTypeOf(path, &loaded->isDirectory);
            loaded->stamp = contentStampOf(path);
            return loaded;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return loaded;
        }
        loaded->size = st.st_size;
        loaded->listedType = EntryType::of(st.st_mode & S_IFMT, FilePath::lastComponent(path), false);
        loaded->stamp = stampOf(st);
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return loaded;
        }
        const QString name = FilePath::displayText(FilePath::lastComponent(path));
        const QMimeType mime = QMimeDatabase().mimeTypeForFileNameAndData(name, &file);
        file.seek(0);
        if (isKindOf(mime, QStringLiteral("image/"))) {
            QImageReader reader(&file);
            reader.setAutoTransform(true);
            QSize size = reader.size();
            if (size.isValid() && (size.width() > kLargestImageSide || size.height() > kLargestImageSide)) {
                size.scale(kLargestImageSide, kLargestImageSide, Qt::KeepAspectRatio);
                reader.setScaledSize(size);
            }
            loaded->image = reader.read();
            if (!loaded->image.isNull()) {
                loaded->kind = Kind::image;
                // A picture of several frames (an animated GIF) plays. Its frames are decoded
                // from these bytes, not from a file that may be written meanwhile.
                if (st.st_size <= kLargestAnimationBytes && reader.supportsAnimation() && reader.imageCount() > 1
                    && file.seek(0)) {
                    loaded->animation = file.read(kLargestAnimationBytes + 1);
                    if (file.error() != QFileDevice::NoError || loaded->animation.size() > kLargestAnimationBytes)
                        loaded->animation.clear();
                }
            }
        } else if (mime.name() == QLatin1String("application/pdf")) {
            // The document keeps reading its file while it is shown: the file goes with it.
            auto document = std::make_unique<QPdfDocument>();
            auto *source = new QFile(document.get());
            const int copy = ::dup(file.handle());
            if (copy >= 0 && source->open(copy, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                document->load(source);
                if (document->status() == QPdfDocument::Status::Ready && document->pageCount() > 0) {
                    document->moveToThread(mainThread);
                    loaded->pdf = std::move(document);
                    loaded->kind = Kind::pdf;
                }
            } else if (copy >= 0) {
                ::close(copy);
            }
        } else if (isKindOf(mime, QStringLiteral("audio/")) || isKindOf(mime, QStringLiteral("video/"))) {
            loaded->kind = Kind::media;
            loaded->isMovie = isKindOf(mime, QStringLiteral("video/"));
        } else if (mime.inherits(QStringLiteral("text/plain"))) {
            const QByteArray bytes = file.read(kTextPreviewBytes);
            if (file.error() == QFileDevice::NoError) {
                loaded->text = QString::fromUtf8(bytes);
                loaded->kind = Kind::text;
            }
        }
        return loaded;
    }
};

PreviewView::PreviewView(QWidget *parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_empty = new QWidget(this);
    m_imageLabel = new QLabel(this);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setMinimumSize(1, 1);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_pdfView = new QPdfView(this);
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // The page is fitted to the width beside the bar: a bar that came only when needed would take
    // width away, so that a page just taller than the view with it fits without it, and the view
    // would lay the page out again and again without end.
    m_pdfView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The arrows and Space belong to the file view that chose the item: a click into the text or
    // the pages only scrolls or selects, and the keys still move through the files.
    for (QWidget *page : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_pdfView)})
        page->setFocusPolicy(Qt::NoFocus);

    m_mediaPage = new QWidget(this);
    auto *mediaLayout = new QVBoxLayout(m_mediaPage);
    // The movie shows on black, as a video is played. The screen names its own role: it would
    // take the role of a preview's owner (the column preview's Base, white) otherwise.
    auto *screen = new QWidget(m_mediaPage);
    screen->setObjectName(QStringLiteral("movieScreen"));
    screen->setAutoFillBackground(true);
    screen->setBackgroundRole(QPalette::Window);
    QPalette black = screen->palette();
    black.setColor(QPalette::Window, Qt::black);
    screen->setPalette(black);
    m_mediaScreen = new QVBoxLayout(screen);
    m_mediaScreen->setContentsMargins(0, 0, 0, 0);
    mediaLayout->addWidget(screen, 1);
    m_playButton = new QToolButton(m_mediaPage);
    m_playButton->setCheckable(true);
    m_playButton->setAccessibleName(L10n::text(QStringLiteral("preview.play")));
    m_playButton->setIconSize(QSize(kPlaySymbolSide, kPlaySymbolSide));
    mediaLayout->addWidget(m_playButton, 0, Qt::AlignHCenter);
    connect(m_playButton, &QToolButton::toggled, this, [this](bool play) {
        updatePlayButtonSymbol();
        if (!m_player)
            return;
        if (play) {
            // Played to its end, the movie starts again from its beginning.
            if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
                m_player->setPosition(0);
            m_player->play();
        } else {
            m_player->pause();
        }
    });
    updatePlayButtonSymbol();

    m_iconPage = new QWidget(this);
    auto *iconLayout = new QVBoxLayout(m_iconPage);
    // A narrow preview (the narrowest column) makes the icon smaller and cuts the name in its
    // middle and the kind and size at their tail, instead of cropping all three at both ends.
    m_iconLabel = new QLabel(m_iconPage);
    m_iconLabel->setMinimumSize(1, 1);
    m_nameLabel = new ElidedLabel(QString(), m_iconPage);
    m_nameLabel->setElideMode(Qt::ElideMiddle);
    m_detailLabel = new ElidedLabel(QString(), m_iconPage);
    for (QLabel *label : {m_iconLabel, static_cast<QLabel *>(m_nameLabel), static_cast<QLabel *>(m_detailLabel)}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
    }
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    iconLayout->addStretch();
    iconLayout->addWidget(m_iconLabel);
    iconLayout->addWidget(m_nameLabel);
    iconLayout->addWidget(m_detailLabel);
    iconLayout->addStretch();

    for (QWidget *page : {m_empty, static_cast<QWidget *>(m_imageLabel), static_cast<QWidget *>(m_text),
                          static_cast<QWidget *>(m_pdfView), m_mediaPage, m_iconPage})
        m_stack->addWidget(page);
}

void PreviewView::ensureMediaPlayer()
{
    // Made for the first movie or sound: the media framework takes a while to start, which
    // every preview of a picture or a text would pay for otherwise.
    if (m_player)
        return;
    // The video's own surface shows the movie's first frame until Play, and from the start: it
    // takes a while to start the first time it shows (up to a second), which it does behind the
    // black before the poster comes, so that at Play the poster stays until the movie's frames
    // replace it, where it went black meanwhile.
    m_video = new QVideoWidget;
    m_mediaScreen->addWidget(m_video);
    m_player = new QMediaPlayer(this);
    m_player->setVideoOutput(m_video);
    // Until Play the poster is the surface's to show, and it is handed over again whenever it
    // may have gone: the player empties the surface on its way to loading a movie, which may be
    // after the poster came, and a surface that starts (a Quick Look panel's, shown anew) may not
    // draw a frame handed over before. Either left the screen black with its play button.
    connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (!frame.isValid())
            handPosterToSurfaceSoon();
    });
    m_video->installEventFilter(this);
    // A movie or sound the installed decoders cannot read shows as the icon form instead of a
    // black box with a play button that does nothing.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { showUndecodableMedia(); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            showUndecodableMedia();
        else if (status == QMediaPlayer::EndOfMedia)
            showPlayedToTheEnd();
    });
}

void PreviewView::showPlayedToTheEnd()
{
    // The player has stopped by itself: the button offers Play again, without pausing anything.
    const QSignalBlocker quiet(m_playButton);
    m_playButton->setChecked(false);
    updatePlayButtonSymbol();
}

void PreviewView::stopMedia()
{
    forgetPoster();
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
}

void PreviewView::forgetPoster()
{
    if (m_posterCancelled)
        m_posterCancelled->store(true);
    m_posterCancelled.reset();
    m_poster = QImage();
    if (m_video)
        m_video->videoSink()->setVideoFrame(QVideoFrame());
}

void PreviewView::requestPoster(quint64 generation)
{
    // The frame is read like the movie's picture in the views, on a content reader: it can take
    // a few seconds, and the page with its play button is shown meanwhile.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_posterCancelled = cancelled;
    QPointer<PreviewView> self(this);
    const QByteArray path = *m_path;
    ContentReaders::pool().start([self, generation, path, cancelled] {
        const QImage frame = MovieFrame::first(path, QSize(kLargestImageSide, kLargestImageSide), *cancelled);
        MainQueue::async(nullptr, [self, generation, frame] {
            if (self && generation == self->m_generation && !frame.isNull())
                self->showPoster(frame);
        });
    });
}

void PreviewView::showPoster(const QImage &frame)
{
    m_poster = frame;
    handPosterToSurface();
}

void PreviewView::handPosterToSurface()
{
    // Once the movie plays (it may start by itself) its own frames show, and after its end its
    // last one.
    if (m_poster.isNull() || !m_player || m_player->playbackState() != QMediaPlayer::StoppedState
        || m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        return;
    const QImage image = m_poster.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame poster(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!poster.map(QVideoFrame::WriteOnly))
        return;
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(poster.bits(0) + y * poster.bytesPerLine(0), image.constScanLine(y), size_t(rowBytes));
    poster.unmap();
    m_video->videoSink()->setVideoFrame(poster);
}

void PreviewView::handPosterToSurfaceSoon()
{
    // A turn later: not inside the sink's own report of the frame it was handed.
    QPointer<PreviewView> self(this);
    MainQueue::async(this, [self] {
        if (self)
            self->handPosterToSurface();
    });
}

bool PreviewView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_video && event->type() == QEvent::Show)
        handPosterToSurfaceSoon();
    return QWidget::eventFilter(watched, event);
}

void PreviewView::updatePlayButtonSymbol()
{
    // Drawn in the colour of text: the theme's play icon is a faint outline that reads as a
    // disabled button.
    const QString symbol = m_playButton->isChecked() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    m_playButton->setIcon(QIcon(SymbolIcon::tinted(symbol, kPlaySymbolSide, palette().color(QPalette::Text),
                                                   devicePixelRatioF())));
}

void PreviewView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updatePlayButtonSymbol();
}

PreviewView::~PreviewView()
{
    if (m_posterCancelled)
        m_posterCancelled->store(true);
    if (m_player) {
        m_player->stop();
        // The player goes with the widgets below this view, after its own part: the last frame
        // and state it reports on the way must not reach this view any more.
        m_player->disconnect(this);
        m_video->videoSink()->disconnect(this);
    }
    m_pdfView->setDocument(nullptr);
}

QString PreviewView::shownText() const
{
    return m_text->toPlainText();
}

void PreviewView::setKind(Kind kind)
{
    m_kind = kind;
    switch (kind) {
    case Kind::none:
    case Kind::loading:
        m_stack->setCurrentWidget(m_empty);
        break;
    case Kind::image:
        m_stack->setCurrentWidget(m_imageLabel);
        break;
    case Kind::text:
        m_stack->setCurrentWidget(m_text);
        break;
    case Kind::pdf:
        m_stack->setCurrentWidget(m_pdfView);
        break;
    case Kind::media:
        m_stack->setCurrentWidget(m_mediaPage);
        break;
    case Kind::icon:
        m_stack->setCurrentWidget(m_iconPage);
        break;
    }
}

void PreviewView::resetDisplayState()
{
    ++m_generation; // a read still running is not shown
    m_shownStamp.reset();
    m_isReloading = false;
    stopMedia();
    m_playButton->setChecked(false);
    m_pdfView->setDocument(nullptr);
    m_pdf.reset();
    stopAnimation();
    m_image = QImage();
    m_imageLabel->clear();
    m_text->clear();
    m_shownText.clear();
    setKind(Kind::none);
}

void PreviewView::setPreviewItem(const std::optional<QByteArray> &path)
{
    resetDisplayState();
    m_path = path;
    emit previewItemChanged();
    if (!path)
        return;
    setKind(Kind::loading);
    const quint64 generation = m_generation;
    QPointer<PreviewView> self(this);
    QThread *mainThread = thread();
    const QByteArray bytes = *path;
    ContentReaders::pool().start([self, generation, bytes, mainThread] {
        std::shared_ptr<Loaded> loaded = Loaded::read(bytes, mainThread);
        MainQueue::async(nullptr, [self, generation, loaded] {
            if (self)
                self->showLoaded(generation, loaded);
        });
    });
}

void PreviewView::reloadIfChanged()
{
    // Nothing shown yet (its read is out, and reads the file as it is now), or a reread out.
    if (!m_path || m_kind == Kind::none || m_kind == Kind::loading || m_isReloading)
        return;
    m_isReloading = true;
    const quint64 generation = m_generation;
    QPointer<PreviewView> self(this);
    QThread *mainThread = thread();
    const QByteArray bytes = *m_path;
    const std::optional<ContentStamp> shown = m_shownStamp;
    ContentReaders::pool().start([self, generation, bytes, mainThread, shown] {
        std::shared_ptr<Loaded> loaded;
        if (const std::optional<ContentStamp> now = contentStampOf(bytes); !now || now != shown)
            loaded = Loaded::read(bytes, mainThread);
        MainQueue::async(nullptr, [self, generation, loaded] {
            if (self)
                self->replaceWithLoaded(generation, loaded);
        });
    });
}

void PreviewView::replaceWithLoaded(quint64 generation, const std::shared_ptr<Loaded> &loaded)
{
    if (generation != m_generation)
        return;
    m_isReloading = false;
    if (!loaded)
        return;
    // A file written beyond the part shown (a growing log) shows the same text: laying out the
    // same 256 KiB again would cost the window for nothing.
    if (m_kind == Kind::text && loaded->kind == Kind::text && loaded->text == m_shownText) {
        m_shownStamp = loaded->stamp;
        return;
    }
    // The reader stays where they were in the same item's new content.
    const ScrollPlace place = scrollPlace();
    // The new content takes the place of the old without an empty moment between.
    stopMedia();
    stopAnimation();
    m_playButton->setChecked(false);
    m_pdfView->setDocument(nullptr);
    m_pdf.reset();
    // The page shown stays until the new one is set; the kind is the new content's from here.
    m_kind = Kind::loading;
    showLoaded(generation, loaded);
    restoreScrollPlace(place);
}

PreviewView::ScrollPlace PreviewView::scrollPlace() const
{
    if (m_kind == Kind::text) {
        const int topLine = m_text->verticalScrollBar()->value();
        const QTextBlock top = m_text->document()->findBlockByLineNumber(topLine);
        return {m_kind, 0, top.blockNumber(), std::max(0, topLine - top.firstLineNumber())};
    }
    if (m_kind == Kind::pdf)
        return {m_kind, m_pdfView->verticalScrollBar()->value()};
    return {};
}

void PreviewView::restoreScrollPlace(const ScrollPlace &place)
{
    if (place.kind != m_kind)
        return;
    if (m_kind == Kind::text)
        scrollTextTo(place.block, place.lineInBlock);
    else if (m_kind == Kind::pdf)
        m_pdfView->verticalScrollBar()->setValue(place.value);
}

void PreviewView::scrollTextTo(int blockNumber, int lineInBlock)
{
    QTextDocument *document = m_text->document();
    QTextBlock block = document->findBlockByNumber(blockNumber);
    if (!block.isValid())
        block = document->lastBlock();
    // The paragraph is laid out first: until then it counts as one line, and the lines before it
    // count as the page has laid them out so far, which is what the bar's value is counted in.
    document->documentLayout()->blockBoundingRect(block);
    const int line = std::clamp(lineInBlock, 0, std::max(0, block.lineCount() - 1));
    m_text->verticalScrollBar()->setValue(block.firstLineNumber() + line);
}

void PreviewView::showLoaded(quint64 generation, const std::shared_ptr<Loaded> &loaded)
{
    if (generation != m_generation || !m_path)
        return;
    m_shownStamp = loaded->stamp;
    switch (loaded->kind) {
    case Kind::image:
        m_image = loaded->image;
        m_imageLabel->setPixmap(QPixmap::fromImage(scaledImage()));
        if (!loaded->animation.isEmpty())
            playAnimation(loaded->animation, fittedImageSize());
        break;
    case Kind::text:
        m_shownText = loaded->text;
        m_text->setPlainText(loaded->text);
        break;
    case Kind::pdf:
        m_pdf = std::move(loaded->pdf);
        m_pdfView->setDocument(m_pdf.get());
        break;
    case Kind::media:
        m_mediaType = loaded->listedType;
        m_mediaSize = loaded->size;
        ensureMediaPlayer();
        // A sound has no picture: its screen stays plain black, and the video's surface is not
        // started for it.
        m_video->setVisible(loaded->isMovie);
        m_player->setSource(FilePath::toUrl(*m_path));
        if (m_kind == Kind::icon)
            return; // refused at once: shown as the icon form already
        if (loaded->isMovie)
            requestPoster(generation);
        if (m_autostarts)
            m_playButton->setChecked(true);
        break;
    case Kind::icon:
    case Kind::none:
    case Kind::loading:
        showIconForm(*m_path, loaded->listedType, loaded->size, loaded->isDirectory);
        emit previewReady(Kind::icon);
        return;
    }
    setKind(loaded->kind);
    emit previewReady(loaded->kind);
}

QSize PreviewView::fittedImageSize() const
{
    // Made smaller to fit, never larger than the picture is.
    const QSize available = size().isEmpty() ? m_image.size() : size();
    if (m_image.width() <= available.width() && m_image.height() <= available.height())
        return m_image.size();
    return m_image.size().scaled(available, Qt::KeepAspectRatio);
}

QImage PreviewView::scaledImage() const
{
    const QSize fitted = fittedImageSize();
    return fitted == m_image.size() ? m_image : m_image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PreviewView::fitImageToView()
{
    // The kept picture is scaled again, never read again: a column dragged wider or a panel
    // resized asks this at every step.
    if (m_kind != Kind::image || m_image.isNull())
        return;
    const QSize fitted = fittedImageSize();
    if (m_animation) {
        // Takes effect from the next frame on.
        if (m_animation->scaledSize() != fitted)
            m_animation->setScaledSize(fitted);
    } else if (m_imageLabel->pixmap().size() != fitted) {
        m_imageLabel->setPixmap(QPixmap::fromImage(scaledImage()));
    }
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImageToView();
    fitIconToView();
}

void PreviewView::playAnimation(const QByteArray &bytes, const QSize &shownSize)
{
    auto *movie = new QMovie(this);
    auto *buffer = new QBuffer(movie);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    movie->setDevice(buffer);
    // At the size of the still it takes the place of.
    movie->setScaledSize(shownSize);
    if (!movie->isValid()) {
        delete movie;
        return;
    }
    m_animation = movie;
    m_imageLabel->setMovie(movie);
    if (isVisible())
        movie->start();
}

void PreviewView::stopAnimation()
{
    if (!m_animation)
        return;
    m_imageLabel->clear();
    delete std::exchange(m_animation, nullptr);
}

void PreviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_animation && m_animation->state() == QMovie::NotRunning)
        m_animation->start();
    else if (m_animation)
        m_animation->setPaused(false);
}

void PreviewView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A picture nobody sees does not play on (a closed Quick Look panel keeps its item).
    if (m_animation)
        m_animation->setPaused(true);
}

void PreviewView::showUndecodableMedia()
{
    if (m_kind == Kind::icon || !m_path || !m_player || m_player->source().isEmpty())
        return;
    m_playButton->setChecked(false);
    showIconForm(*m_path, m_mediaType, m_mediaSize);
    emit previewReady(Kind::icon);
}

void PreviewView::showIconForm(const QByteArray &path, const QString &typeName, qint64 size, bool isDirectory)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(typeName.isEmpty() ? EntryType::unknown() : typeName);
    m_icon = FileIconProvider::iconForType(typeName == EntryType::directory(), mime.name());
    const QByteArray name = FilePath::lastComponent(path);
    m_nameLabel->setText(FilePath::displayText(name));
    // Named as the list's Kind names it: a folder is a folder, a package a package.
    const QString kind = isDirectory ? EntryType::kindText(mime.name(), true, EntryType::hasPackageExtension(name),
                                                           FilePath::displayText(name))
                                     : mime.comment();
    m_detailLabel->setText(isDirectory ? kind : kind + QStringLiteral(" — ") + ByteCountText::file(size));
    setKind(Kind::icon);
    m_iconSide = 0; // a new icon, made at whatever size
    fitIconToView();
}

int PreviewView::iconSide() const
{
    // As large as the page leaves room for inside its margins, beside and above the two lines.
    const auto *layout = m_iconPage->layout();
    const QMargins margins = layout->contentsMargins();
    const int spacing = std::max(0, layout->spacing());
    const int width = this->width() - margins.left() - margins.right();
    const int height = this->height() - margins.top() - margins.bottom() - m_nameLabel->sizeHint().height()
        - m_detailLabel->sizeHint().height() - 2 * spacing;
    return std::clamp(std::min(width, height), kSmallestIconSide, kLargestIconSide);
}

void PreviewView::fitIconToView()
{
    if (m_kind != Kind::icon)
        return;
    const int side = iconSide();
    if (m_iconSide != side) {
        m_iconSide = side;
        m_iconLabel->setPixmap(m_icon.pixmap(side, side));
    }
}
