#include "PaneFixture.h"

#include "browser/SystemThumbnailGenerator.h"
#include "browser/ThumbnailService.h"
#include "views/FileItemCellServices.h"
#include "views/IconItemModel.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <condition_variable>
#include <mutex>

namespace {

// The system's own pictures of files, each job held while the test holds the gate; counts the
// jobs that started and those that finished.
class GatedPictures final : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &job, const std::atomic<bool> &cancelled) override
    {
        {
            std::unique_lock lock(m_mutex);
            ++m_started;
            m_opened.wait(lock, [this] { return m_open; });
        }
        const QImage image = m_system.generate(job, cancelled);
        std::lock_guard lock(m_mutex);
        ++m_finished;
        return image;
    }

    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }
    int started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    int finished()
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }

private:
    SystemThumbnailGenerator m_system;
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = true;
    int m_started = 0;
    int m_finished = 0;
};

// Another program rewrites a picture the pane shows: every view shows the file's new picture,
// and the old one until the new one comes.
class PanePicturesTest : public PaneFixture, public testing::WithParamInterface<ViewMode>
{
protected:
    ~PanePicturesTest() override
    {
        pictures->open();
        thumbnails.waitForWorkers();
    }

    std::shared_ptr<GatedPictures> pictures = std::make_shared<GatedPictures>();
    ThumbnailService thumbnails{pictures};

    // A pane on a folder of the tree, made in the given view from the start.
    std::unique_ptr<PaneContainerViewController> makePaneShowing(const QString &relative, ViewMode mode)
    {
        PaneEnvironment env = environment();
        env.thumbnails = &thumbnails;
        auto pane = std::make_unique<PaneContainerViewController>(url(relative), std::move(env));
        pane->viewModel()->changeViewMode(mode);
        pane->setDelegate(&owner, &owner);
        owner.panes << pane.get();
        owner.activate(pane.get());
        pane->resize(700, 500);
        pane->show();
        EXPECT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == mode; }));
        waitForListing(*pane);
        return pane;
    }

    static QByteArray png(const QColor &color, int side)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // As another program writes a file: one plain write over the old bytes.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The pixels of this colour the shown view paints (the folder's one picture is all there is
    // of it).
    static int pixelsOf(PaneContainerViewController &pane, const QColor &color)
    {
        const QImage shot = pane.currentViewController()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x)
                count += std::abs(qRed(line[x]) - color.red()) + std::abs(qGreen(line[x]) - color.green())
                             + std::abs(qBlue(line[x]) - color.blue())
                         < 60;
        }
        return count;
    }

    // The thumbnail requests the shown view waits for.
    static int waitingPictures(PaneContainerViewController &pane)
    {
        QWidget *view = pane.currentViewController();
        if (auto *list = qobject_cast<ListViewController *>(view))
            return list->cellServices().thumbnailRequestCount();
        if (auto *icons = qobject_cast<IconViewController *>(view))
            return icons->itemModel()->pendingThumbnailCount();
        if (auto *columns = qobject_cast<ColumnViewController *>(view))
            return columns->cellServices().thumbnailRequestCount();
        return -1;
    }
};

TEST_P(PanePicturesTest, AFileRewrittenByAnotherProgramShowsItsNewPicture)
{
    constexpr int kShown = 50; // pixels: the list's 16-point picture is far more
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // A picture at first, or bytes that are none: a file whose picture failed before it changed.
    for (const bool pictureAtFirst : {true, false}) {
        const QString folder = pictureAtFirst ? QStringLiteral("picture") : QStringLiteral("failed");
        SCOPED_TRACE(folder.toStdString());
        tree.folder(folder);
        const QString relative = folder + QStringLiteral("/pic.png");
        const QString path = tree.path(relative);
        write(path, pictureAtFirst ? png(red, 32) : QByteArray("no picture at all"));
        const int finishedBefore = pictures->finished();
        auto pane = makePaneShowing(folder, GetParam());
        if (pictureAtFirst) {
            ASSERT_TRUE(waitUntil([&] { return pixelsOf(*pane, red) >= kShown; }));
        } else {
            ASSERT_TRUE(waitUntil([&] {
                pane->currentViewController()->grab();
                return pictures->finished() > finishedBefore && pictures->started() == pictures->finished()
                       && waitingPictures(*pane) == 0;
            }));
        }

        // Rewritten, larger and blue; its picture is held back at first.
        pictures->hold();
        const int startedBefore = pictures->started();
        write(path, png(blue, 40));
        ASSERT_TRUE(waitUntil([&] {
            pane->currentViewController()->grab();
            return pictures->started() > startedBefore;
        })) << "the new content's picture was never asked for";
        drainEvents();
        // Until it comes, the old picture stays: no flash of the plain icon.
        if (pictureAtFirst) {
            EXPECT_GE(pixelsOf(*pane, red), kShown);
        }
        pictures->open();
        ASSERT_TRUE(waitUntil([&] { return pixelsOf(*pane, blue) >= kShown; }));
        EXPECT_LT(pixelsOf(*pane, red), kShown);

        // A change of permissions leaves size and date: the entry is read anew, its picture stands.
        const int startedAfter = pictures->started();
        const FileItemPtr rewritten = listed(*pane, relative);
        ASSERT_TRUE(rewritten);
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(waitUntil([&] { return listed(*pane, relative) && listed(*pane, relative) != rewritten; }));
        drainEvents();
        EXPECT_GE(pixelsOf(*pane, blue), kShown);
        drainEvents();
        EXPECT_EQ(pictures->started(), startedAfter);
        owner.panes.removeAll(pane.get());
        owner.active = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, PanePicturesTest, testing::Values(ViewMode::list, ViewMode::icon, ViewMode::column),
                         [](const testing::TestParamInfo<ViewMode> &info) {
                             switch (info.param) {
                             case ViewMode::list:
                                 return std::string("list");
                             case ViewMode::icon:
                                 return std::string("icon");
                             case ViewMode::column:
                                 return std::string("column");
                             }
                             return std::string("other");
                         });

} // namespace
