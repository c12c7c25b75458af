#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>

class ElidedLabel;
class QLabel;
class QMediaPlayer;
class QMovie;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QStackedLayout;
class QVBoxLayout;
class QToolButton;
class QVideoWidget;

// An embeddable preview of one file: a picture (one of several frames plays while the preview
// shows), the start of a text (first 256 KiB), a PDF, a movie or sound with its own play button
// (never started by itself; a movie shows its first frame, on black, until it plays), else the
// file's large icon with its name, kind and size. The file is read and decoded on a worker; a
// file that cannot be read or decoded (a movie or sound too, once the player gives up on it)
// shows the icon form. Main thread only.
class PreviewView : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { none, loading, image, text, pdf, media, icon };
    static constexpr qint64 kTextPreviewBytes = 256 * 1024;
    static constexpr int kPlaySymbolSide = 20;

    explicit PreviewView(QWidget *parent = nullptr);
    ~PreviewView() override;

    // The file shown (its path bytes); none shows nothing. Setting the same path again reads it
    // again.
    void setPreviewItem(const std::optional<QByteArray> &path);
    const std::optional<QByteArray> &previewItem() const { return m_path; }
    // Stops playback and forgets what was shown, leaving the item as it is.
    void resetDisplayState();
    // Reads the shown file again, on a worker, when its modification time, size or file number
    // differ from those of the content shown; the old content stays until the new one is read.
    // An unchanged file is not read again, nor one whose first read is still out.
    void reloadIfChanged();

    // Movies and sounds start only when asked (off unless set).
    bool autostarts() const { return m_autostarts; }
    void setAutostarts(bool autostarts) { m_autostarts = autostarts; }

    Kind kind() const { return m_kind; }
    QString shownText() const;
    QImage shownImage() const { return m_image; }
    // Made when the first movie or sound is shown; null until then.
    QMediaPlayer *mediaPlayer() const { return m_player; }
    QPdfDocument *pdfDocument() const { return m_pdf.get(); }
    // The first frame a movie shows until it plays; null until it has been read.
    QImage posterImage() const { return m_poster; }

    // What a file was when its content was read: a rewrite, an append or a save by rename
    // changes at least one of these.
    struct ContentStamp
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modificationNSecs = 0;
        bool operator==(const ContentStamp &) const = default;
    };
    // The stamp of path now (links followed); none when it cannot be read.
    static std::optional<ContentStamp> contentStampOf(const QByteArray &path);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The preview of the current item is shown (or the icon form, when it could not be).
    void previewReady(PreviewView::Kind kind);
    // setPreviewItem was called (for owners and tests that count requests).
    void previewItemChanged();

private:
    struct Loaded;
    void showLoaded(quint64 generation, const std::shared_ptr<Loaded> &loaded);
    void replaceWithLoaded(quint64 generation, const std::shared_ptr<Loaded> &loaded);
    // Where a scrolling page (text, document) is scrolled to, to keep it when the same item
    // shows new content. A text keeps its first visible paragraph and the line of it at the top:
    // its bar counts wrapped lines, which a new text has not laid out yet.
    struct ScrollPlace
    {
        Kind kind = Kind::none;
        int value = 0; // a document: the bar's value
        int block = 0; // a text: the first visible paragraph
        int lineInBlock = 0;
    };
    ScrollPlace scrollPlace() const;
    void restoreScrollPlace(const ScrollPlace &place);
    void scrollTextTo(int blockNumber, int lineInBlock);
    // The size a picture shows at in the preview's size, and the kept picture scaled to it.
    QSize fittedImageSize() const;
    QImage scaledImage() const;
    void fitImageToView();
    void playAnimation(const QByteArray &bytes, const QSize &shownSize);
    void stopAnimation();
    // The icon form of path, named by the MIME type name the file views give it.
    void showIconForm(const QByteArray &path, const QString &typeName, qint64 size, bool isDirectory = false);
    // The side of the icon form's icon at the preview's size, and the icon made at it.
    int iconSide() const;
    void fitIconToView();
    void showUndecodableMedia();
    void showPlayedToTheEnd();
    void ensureMediaPlayer();
    void stopMedia();
    void requestPoster(quint64 generation);
    void showPoster(const QImage &frame);
    // Hands the poster to the video's surface while the movie waits for Play.
    void handPosterToSurface();
    void handPosterToSurfaceSoon();
    void forgetPoster();
    void updatePlayButtonSymbol();
    void setKind(Kind kind);

    std::optional<QByteArray> m_path;
    quint64 m_generation = 0;
    std::optional<ContentStamp> m_shownStamp; // of the content shown
    bool m_isReloading = false;
    bool m_autostarts = false;
    Kind m_kind = Kind::none;
    QImage m_image;

    QStackedLayout *m_stack = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_imageLabel = nullptr;
    QMovie *m_animation = nullptr; // of a picture of several frames, shown by the label
    QPlainTextEdit *m_text = nullptr;
    QString m_shownText; // as it was set: the page turns line ends and no-break spaces into others
    QPdfView *m_pdfView = nullptr;
    std::unique_ptr<QPdfDocument> m_pdf;
    QWidget *m_mediaPage = nullptr;
    QVBoxLayout *m_mediaScreen = nullptr; // holds the video, made for the first movie
    QImage m_poster;
    std::shared_ptr<std::atomic<bool>> m_posterCancelled; // of the poster being read
    QVideoWidget *m_video = nullptr;
    QToolButton *m_playButton = nullptr;
    QMediaPlayer *m_player = nullptr;
    QString m_mediaType; // of the movie or sound shown, for its icon form
    qint64 m_mediaSize = 0;
    QWidget *m_iconPage = nullptr;
    QIcon m_icon; // of the icon form
    int m_iconSide = 0;
    QLabel *m_iconLabel = nullptr;
    ElidedLabel *m_nameLabel = nullptr;
    ElidedLabel *m_detailLabel = nullptr;
};
