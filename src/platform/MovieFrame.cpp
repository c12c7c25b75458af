#include "platform/MovieFrame.h"

#include "platform/RegularFile.h"

#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <unistd.h>

namespace {

// How long a movie may take to deliver its first frame before it counts as having none.
constexpr int kMovieFrameTimeoutMs = 5000;
constexpr int kCancelPollMs = 50;

} // namespace

QImage MovieFrame::first(const QByteArray &path, const QSize &maxPixels, const std::atomic<bool> &cancelled)
{
    // The player is given the file opened by its exact bytes, through /proc/self/fd: a text form
    // of a path that is not UTF-8 would name another file, or none.
    const int fd = RegularFile::openForReading(path);
    if (fd < 0)
        return {};
    const QUrl source = QUrl::fromLocalFile(QStringLiteral("/proc/self/fd/%1").arg(fd));
    QImage frame;
    {
        // The player needs an event loop on this thread; it lives only for this call. It has no
        // audio output, so nothing is heard.
        QEventLoop loop;
        QMediaPlayer player;
        QVideoSink sink;
        player.setVideoSink(&sink);
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, [&](const QVideoFrame &videoFrame) {
            if (!videoFrame.isValid())
                return;
            frame = videoFrame.toImage();
            loop.quit();
        });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia)
                loop.quit();
        });
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer cancelPoll;
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (cancelled.load())
                loop.quit();
        });
        player.setSource(source);
        player.play();
        timeout.start(kMovieFrameTimeoutMs);
        cancelPoll.start(kCancelPollMs);
        loop.exec();
        player.stop();
    }
    ::close(fd);
    if (frame.isNull() || cancelled.load())
        return {};
    if (frame.width() > maxPixels.width() || frame.height() > maxPixels.height())
        frame = frame.scaled(maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return frame;
}
