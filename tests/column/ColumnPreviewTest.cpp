// The preview column: its sizes, the facts it shows for one item and for several, its tag
// section, and how the controller feeds it.
#include "ColumnViewFixture.h"

#include "column/ColumnPreviewView.h"
#include "column/HorizontalScrollView.h"
#include "column/ResizeHandleView.h"
#include "platform/ByteCountText.h"
#include "platform/L10n.h"
#include "platform/ui/PreviewView.h"
#include "tags/TagManager.h"
#include "views/InlineQuickLookPreviewHostView.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "platform/MovieFrame.h"
#include "support/MjpegMovie.h"
#include "support/NamedPipe.h"
#include "support/EventLoop.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPdfWriter>
#include <QLabel>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

class ColumnPreviewTest : public ColumnViewFixture
{
protected:
    FileItemPtr itemAt(const QString &relative) { return FileItem::make(urlOf(relative)); }

    bool tag(const QString &relative, const QStringList &names)
    {
        return TagManager::shared().setTags(names, urlOf(relative));
    }
};

TEST(ColumnPreviewSizes, PreviewHeightFollowsTheColumnWidth)
{
    const QList<std::pair<qreal, qreal>> cases{{120, 123.5}, {220, 253.5}, {300, 357.5}, {372, 450}, {560, 450}};
    for (const auto &[width, height] : cases)
        EXPECT_DOUBLE_EQ(ColumnPreviewView::previewHeightForWidth(width), height) << width;
}

TEST(ColumnPreviewSizes, WidthsStayWithinTheirLimits)
{
    ColumnPreviewView preview;
    const QList<std::pair<int, int>> previewCases{{600, 560}, {100, 120}, {300, 300}};
    for (const auto &[asked, got] : previewCases) {
        preview.setColumnWidth(asked);
        EXPECT_EQ(preview.currentWidth(), got) << asked;
        EXPECT_EQ(preview.width(), got) << asked;
    }
    // A file column's handle: 220 dragged 500 to the right gives 400, 150 to the left 120.
    EXPECT_EQ(ResizeHandleView::clampedWidth(220, 500, ColumnTableView::kMinimumWidth, ColumnTableView::kMaximumWidth), 400);
    EXPECT_EQ(ResizeHandleView::clampedWidth(220, -150, ColumnTableView::kMinimumWidth, ColumnTableView::kMaximumWidth), 120);
}

TEST_F(ColumnPreviewTest, APreviewWaitsForItsWindow)
{
    const QString note = tree.file(QStringLiteral("note.txt"), "hello");
    ColumnPreviewView preview;
    preview.showItem(FileItem::make(QUrl::fromLocalFile(note)));
    EXPECT_FALSE(preview.currentPreviewURL().has_value());
    ASSERT_TRUE(preview.pendingPreviewURL().has_value());
    preview.resize(220, 600);
    preview.show();
    ASSERT_TRUE(waitUntil([&] { return preview.currentPreviewURL().has_value(); }));
    EXPECT_EQ(*preview.currentPreviewURL(), QUrl::fromLocalFile(note));
    EXPECT_FALSE(preview.pendingPreviewURL().has_value());

    // A package shows its icon; coming back to the file does not load it again.
    tree.folder(QStringLiteral("Tool.app"));
    preview.showItem(itemAt(QStringLiteral("Tool.app")));
    EXPECT_TRUE(preview.isInIconMode());
    EXPECT_FALSE(preview.iconImage().isNull());
    preview.showItem(FileItem::make(QUrl::fromLocalFile(note)));
    EXPECT_FALSE(preview.isInIconMode());
    EXPECT_FALSE(preview.pendingPreviewURL().has_value());
}

// Counts how often a scroll area's vertical bar comes or goes. A bar that keeps coming and going
// is pinned after a few turns, so that a case meeting it ends and fails instead of hanging.
class BarChanges final : public QObject
{
public:
    explicit BarChanges(QAbstractScrollArea *area) : m_area(area) { area->verticalScrollBar()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        if (++count == 10)
            QMetaObject::invokeMethod(m_area, [area = m_area] { area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); },
                                      Qt::QueuedConnection);
        return false;
    }

private:
    QAbstractScrollArea *m_area;
};

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// A one-page document fitted to the width is taller than the preview at some widths only while
// its scroll bar is away: a bar that came and went with every layout kept the window busy for
// good and the page blank. At every column width the page settles, drawn.
TEST_F(ColumnPreviewTest, AOnePageDocumentSettlesAndShowsItsPageAtEveryWidth)
{
    for (const QPageSize::PageSizeId pageSize : {QPageSize::Letter, QPageSize::A4}) {
        const QString pageName = QPageSize(pageSize).key();
        const QString pdf = tree.path(pageName + QStringLiteral(".pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(pageSize));
            QPainter painter(&writer);
            QFont font(QStringLiteral("Courier"));
            font.setPointSize(72);
            painter.setFont(font);
            painter.drawText(QRect(0, 0, writer.width(), writer.height() / 3), Qt::AlignLeft, QStringLiteral("BIG TEXT"));
        }
        for (const int width : {120, 196, 220, 300}) {
            SCOPED_TRACE(testing::Message() << pageName.toStdString() << ", width " << width);
            ColumnPreviewView preview;
            preview.setColumnWidth(width);
            preview.resize(width, 700);
            preview.show();
            PreviewView *pages = preview.qlPreviewView()->previewView();
            QSignalSpy ready(pages, &PreviewView::previewReady);
            preview.showItem(FileItem::make(QUrl::fromLocalFile(pdf)));
            ASSERT_TRUE(waitUntil([&] { return ready.count() > 0; }));
            ASSERT_EQ(pages->kind(), PreviewView::Kind::pdf);
            auto *pdfView = pages->findChild<QPdfView *>();
            ASSERT_TRUE(pdfView);
            BarChanges bar(pdfView);
            // Each pass lays the page out at most once: a bar that keeps coming and going shows here.
            for (int pass = 0; pass < 200; ++pass)
                QCoreApplication::processEvents();
            EXPECT_LE(bar.count, 1);
            EXPECT_TRUE(waitUntil([&] { return hasInk(pdfView->viewport()->grab().toImage()); }));
        }
    }
}

// Wrapped text is the other preview that scrolls: whatever its length, the bar settles at once.
TEST_F(ColumnPreviewTest, WrappedTextSettlesAtEveryWidth)
{
    for (const int width : {120, 196, 220, 300}) {
        ColumnPreviewView preview;
        preview.setColumnWidth(width);
        preview.resize(width, 700);
        preview.show();
        PreviewView *page = preview.qlPreviewView()->previewView();
        for (int words = 4; words <= 160; words += 4) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", " << words << " words");
            const QString note = tree.file(QStringLiteral("note-%1-%2.txt").arg(width).arg(words),
                                           QByteArray("wrapped ").repeated(words));
            QSignalSpy ready(page, &PreviewView::previewReady);
            preview.showItem(FileItem::make(QUrl::fromLocalFile(note)));
            ASSERT_TRUE(waitUntil([&] { return ready.count() > 0; }));
            ASSERT_EQ(page->kind(), PreviewView::Kind::text);
            BarChanges bar(page->findChild<QPlainTextEdit *>());
            for (int pass = 0; pass < 20; ++pass)
                QCoreApplication::processEvents();
            EXPECT_LE(bar.count, 1);
        }
    }
}

TEST(ColumnPreviewSummary, DateRowsOfSeveralItems)
{
    const QDateTime morning(QDate(2026, 3, 4), QTime(9, 0));
    const QDateTime evening(QDate(2026, 3, 4), QTime(18, 30));
    const QDateTime later(QDate(2026, 5, 1), QTime(12, 0));
    using Kind = ColumnPreviewView::DateKind;
    EXPECT_EQ(ColumnPreviewView::summaryDateRows({}, Kind::created),
              QStringList{L10n::text(QStringLiteral("column.info.createdDateUnknown"))});
    EXPECT_EQ(ColumnPreviewView::summaryDateRows({evening, morning}, Kind::modified),
              QStringList{L10n::format(QStringLiteral("column.info.modifiedDateFormat"),
                                       {ColumnPreviewView::summaryDateText(morning)})});
    EXPECT_EQ(ColumnPreviewView::summaryDateRows({later, morning, evening}, Kind::created),
              (QStringList{L10n::format(QStringLiteral("column.info.createdDateRangeStartFormat"),
                                        {ColumnPreviewView::summaryDateText(morning)}),
                           ColumnPreviewView::summaryDateText(later)}));
}

TEST_F(ColumnPreviewTest, SeveralItemsShowTheirNumberTotalSizeAndDateRange)
{
    tree.file(QStringLiteral("a.bin"), QByteArray(1500, 'a'));
    tree.file(QStringLiteral("b.bin"), QByteArray(2500, 'b'));
    tree.file(QStringLiteral("c.bin"), QByteArray(10, 'c'));
    const QDateTime earliest(QDate(2020, 3, 1), QTime(12, 0), Qt::UTC);
    const QDateTime latest(QDate(2021, 7, 9), QTime(12, 0), Qt::UTC);
    for (const auto &[name, date] : {std::pair{"a.bin", latest}, {"b.bin", earliest}, {"c.bin", earliest.addDays(30)}}) {
        QFile file(tree.path(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }
    ColumnPreviewView preview;
    preview.showItems({itemAt(QStringLiteral("a.bin")), itemAt(QStringLiteral("b.bin")), itemAt(QStringLiteral("c.bin"))});
    EXPECT_TRUE(preview.isInIconMode());
    EXPECT_EQ(preview.nameText(), L10n::format(QStringLiteral("column.info.selectedItemsFormat"), {QStringLiteral("3")}));
    ASSERT_FALSE(preview.infoTexts().isEmpty());
    EXPECT_EQ(preview.infoTexts().constFirst(),
              L10n::format(QStringLiteral("column.info.totalSizeFormat"), {ByteCountText::file(4010)}));
    // The earliest and the latest of the dates, in whatever order the items come.
    const QStringList texts = preview.infoTexts();
    const qsizetype start = texts.indexOf(L10n::format(QStringLiteral("column.info.modifiedDateRangeStartFormat"),
                                                       {ColumnPreviewView::summaryDateText(earliest)}));
    ASSERT_GE(start, 0) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.value(start + 1), ColumnPreviewView::summaryDateText(latest));
}

TEST_F(ColumnPreviewTest, InfoRowsOfOneItem)
{
    tree.folder(QStringLiteral("Photos"));
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(tree.path(QStringLiteral("wide.png"))));
    tree.file(QStringLiteral("thing.zzqqx"), "?");
    const QString folderKind = L10n::text(QStringLiteral("file.type.folder"));

    ColumnPreviewView preview;
    auto rowsOf = [&](const QString &relative) {
        preview.showItem(itemAt(relative));
        EXPECT_TRUE(waitUntil([&] { return !preview.isReadingItemDetails(); }));
        return preview.infoTexts();
    };

    const QStringList folder = rowsOf(QStringLiteral("Photos"));
    ASSERT_GE(folder.size(), 5);
    EXPECT_EQ(folder[0], folderKind);
    EXPECT_EQ(folder[1], QStringLiteral("--"));
    EXPECT_TRUE(folder[2].startsWith(L10n::format(QStringLiteral("column.info.createdDateFormat"), {QString()})));
    // Every row is in the small info font.
    for (const QLabel *label : preview.findChildren<QLabel *>()) {
        if (label->property("infoRow").toBool()) {
            EXPECT_EQ(label->font().pixelSize(), 10) << label->text().toStdString();
        }
    }

    // A package of a type nobody names is a package, not a folder.
    tree.folder(QStringLiteral("Tool.bundle/Contents"));
    EXPECT_EQ(rowsOf(QStringLiteral("Tool.bundle")).value(0), L10n::text(QStringLiteral("file.type.package")));

    const QStringList image = rowsOf(QStringLiteral("wide.png"));
    ASSERT_GE(image.size(), 3);
    EXPECT_EQ(image[2], QStringLiteral("1920 \u00D7 1080"));
    EXPECT_NE(image.constLast(), L10n::format(QStringLiteral("column.info.lastOpenedDateFormat"), {QStringLiteral("--")}));

    const QStringList unknown = rowsOf(QStringLiteral("thing.zzqqx"));
    const FileItemPtr item = itemAt(QStringLiteral("thing.zzqqx"));
    const QString comment = QMimeDatabase().mimeTypeForName(item->fileType()).comment();
    EXPECT_EQ(unknown[0], comment.isEmpty() ? item->fileType() : comment);
    EXPECT_FALSE(unknown.contains(QStringLiteral("1920 \u00D7 1080")));

    // A named pipe nobody writes to is never read: its details end at once.
    const NamedPipe pipe(tree.path(QStringLiteral("pipe.png")));
    ASSERT_TRUE(pipe.isMade());
    EXPECT_FALSE(rowsOf(QStringLiteral("pipe.png")).isEmpty());
}

TEST_F(ColumnPreviewTest, BallsShowWhatAllSomeOrNoneOfTheItemsCarry)
{
    tree.file(QStringLiteral("one.txt"), "1");
    tree.file(QStringLiteral("two.txt"), "2");
    ASSERT_TRUE(tag(QStringLiteral("one.txt"), {QStringLiteral("Red"), QStringLiteral("Blue")}));
    ASSERT_TRUE(tag(QStringLiteral("two.txt"), {QStringLiteral("Red")}));
    ColumnPreviewView preview;
    QList<std::pair<TagColor, bool>> toggles;
    preview.onTagToggleRequested = [&](TagColor color, bool wasOn) { toggles << std::pair{color, wasOn}; };
    preview.showItems({itemAt(QStringLiteral("one.txt")), itemAt(QStringLiteral("two.txt"))});
    // The tags of several items are read on a worker.
    ASSERT_TRUE(waitUntil([&] { return !preview.isReadingItemDetails(); }));
    using State = ColumnPreviewView::TagBallSelectionState;
    EXPECT_EQ(preview.tagBallStates().value(TagColor::Red), State::on);
    EXPECT_EQ(preview.tagBallStates().value(TagColor::Blue), State::mixed);
    for (TagColor color : {TagColor::Orange, TagColor::Yellow, TagColor::Green, TagColor::Purple, TagColor::Gray})
        EXPECT_EQ(preview.tagBallStates().value(color), State::off);
    EXPECT_TRUE(preview.removeAllTagsButton()->isEnabled());

    preview.handleTagBallClicked(TagColor::Blue);
    preview.handleTagBallClicked(TagColor::Red);
    preview.handleTagBallClicked(TagColor::Green);
    EXPECT_EQ(toggles, (QList<std::pair<TagColor, bool>>{{TagColor::Blue, false}, {TagColor::Red, true}, {TagColor::Green, false}}));

    // The three states look apart.
    const QColor accent(Qt::blue);
    EXPECT_NE(ColumnPreviewView::makeTagBallImage(TagColor::Red, State::on, false, 16, accent),
              ColumnPreviewView::makeTagBallImage(TagColor::Red, State::mixed, false, 16, accent));
    EXPECT_NE(ColumnPreviewView::makeTagBallImage(TagColor::Red, State::off, false, 16, accent),
              ColumnPreviewView::makeTagBallImage(TagColor::Red, State::off, true, 16, accent));
}

TEST_F(ColumnPreviewTest, NamedTagsAreSharedWithoutRegardToCase)
{
    tree.file(QStringLiteral("one.txt"), "1");
    tree.file(QStringLiteral("two.txt"), "2");
    tree.file(QStringLiteral("bare.txt"), "3");
    ASSERT_TRUE(tag(QStringLiteral("one.txt"), {QStringLiteral("Work"), QStringLiteral("Draft")}));
    ASSERT_TRUE(tag(QStringLiteral("two.txt"), {QStringLiteral("work")}));
    const FileItemList both{itemAt(QStringLiteral("one.txt")), itemAt(QStringLiteral("two.txt"))};
    EXPECT_EQ(ColumnPreviewView::commonAdditionalTagNames(both), QStringList{QStringLiteral("Work")});

    ColumnPreviewView preview;
    preview.showItem(itemAt(QStringLiteral("bare.txt")));
    EXPECT_FALSE(preview.removeAllTagsButton()->isEnabled());
    EXPECT_TRUE(preview.inlineTagInitialNames().isEmpty());
}

TEST_F(ColumnPreviewTest, TheNamesEditorWritesOnceAndKeepsItsNamesOnFailure)
{
    tree.file(QStringLiteral("one.txt"), "1");
    ASSERT_TRUE(tag(QStringLiteral("one.txt"), {QStringLiteral("Work"), QStringLiteral("Old")}));
    struct Call
    {
        QStringList added;
        QStringList removed;
        QList<QUrl> urls;
        std::function<void(bool)> completion;
    };
    QList<Call> calls;
    int told = 0;
    ColumnPreviewView preview;
    preview.setTagEditApplier([&](const QStringList &added, const QStringList &removed, const QList<QUrl> &urls,
                                  std::function<void(bool)> completion) {
        calls << Call{added, removed, urls, std::move(completion)};
    });
    preview.onTagNamesEditRequested = [&] { ++told; };
    preview.resize(220, 700);
    preview.show();
    preview.showItem(itemAt(QStringLiteral("one.txt")));
    EXPECT_EQ(preview.inlineTagInitialNames(), (QStringList{"Work", "Old"}));

    // Changing only the letter case writes nothing and closes the editor.
    preview.beginInlineTagNamesEditing();
    ASSERT_NE(preview.inlineTagEditorView(), nullptr);
    preview.inlineTagEditorView()->setTokenNames({QStringLiteral("work"), QStringLiteral("OLD")});
    preview.applyInlineTagNames();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(preview.inlineTagEditorView(), nullptr);

    // One call adds and removes; a second submit meanwhile starts nothing.
    preview.beginInlineTagNamesEditing();
    preview.inlineTagEditorView()->setTokenNames({QStringLiteral("work"), QStringLiteral("New")});
    preview.applyInlineTagNames();
    preview.applyInlineTagNames();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].added, QStringList{"New"});
    EXPECT_EQ(calls[0].removed, QStringList{"OLD"}); // the names as the last submit left them
    EXPECT_EQ(calls[0].urls, QList<QUrl>{urlOf(QStringLiteral("one.txt"))});

    // A failed write keeps the editor open with the user's names.
    calls[0].completion(false);
    EXPECT_FALSE(preview.isApplyingInlineTagNames());
    ASSERT_NE(preview.inlineTagEditorView(), nullptr);
    EXPECT_EQ(preview.inlineTagEditorView()->storedTokenNames(), (QStringList{"work", "New"}));
    EXPECT_EQ(told, 0);

    // Submitting again and succeeding closes it and tells the owner once.
    preview.applyInlineTagNames();
    ASSERT_EQ(calls.size(), 2);
    calls[1].completion(true);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(preview.inlineTagEditorView(), nullptr);
}

// A movie's first frame shows on black, as the movie does once it plays: the picture does not
// move at Play. The preview column's own background (the page colour) is not behind it.
TEST_F(ColumnPreviewTest, AMoviesFirstFrameShowsOnBlack)
{
    const QString clip = tree.file(QStringLiteral("clip.avi"), MjpegMovie::make(QSize(64, 48), {Qt::red, Qt::green}));
    const std::atomic<bool> running{false};
    if (MovieFrame::first(QFile::encodeName(clip), QSize(64, 48), running).isNull())
        GTEST_SKIP() << "no installed media decoder reads a Motion JPEG movie";
    ColumnPreviewView preview;
    preview.resize(ColumnPreviewView::kDefaultWidth, 600);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.showItem(FileItem::make(QUrl::fromLocalFile(clip)));
    PreviewView *page = preview.qlPreviewView()->previewView();
    ASSERT_TRUE(waitUntil([&] { return !page->posterImage().isNull(); }));
    auto *screen = page->findChild<QWidget *>(QStringLiteral("movieScreen"));
    ASSERT_NE(screen, nullptr);
    const QImage shown = screen->grab().toImage();
    // The frame is wider than high in a screen higher than wide: bars above and below it.
    for (const QPoint corner : {QPoint(1, 1), QPoint(shown.width() - 2, shown.height() - 2)})
        EXPECT_EQ(shown.pixelColor(corner).name(), QStringLiteral("#000000")) << corner.x() << "," << corner.y();
    EXPECT_NE(page->mediaPlayer()->playbackState(), QMediaPlayer::PlayingState);
}

// A screen reader says each ball's colour, as it does for the info window's balls.
TEST_F(ColumnPreviewTest, EachBallIsNamedAfterItsColour)
{
    tree.file(QStringLiteral("a.txt"), "a");
    ColumnPreviewView preview;
    preview.showItem(itemAt(QStringLiteral("a.txt")));
    for (const TagColor color : ColumnPreviewView::tagBallOrder()) {
        auto *ball = preview.findChild<QAbstractButton *>(QStringLiteral("tagBall%1").arg(TagColors::rawValue(color)));
        ASSERT_NE(ball, nullptr);
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(ball);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Name), TagColors::localizedName(color));
    }
}

// In a short preview the tag section lies below the part shown: the control that takes the keys
// is scrolled into view.
TEST_F(ColumnPreviewTest, AControlTakingTheKeysIsScrolledIntoView)
{
    FileItemList items;
    for (int i = 0; i < 5; ++i) {
        tree.file(QStringLiteral("item%1.txt").arg(i), "x");
        items << itemAt(QStringLiteral("item%1.txt").arg(i));
    }
    // Remove All Tags, the last control, takes the keys only when there are tags to remove.
    ASSERT_TRUE(tag(QStringLiteral("item0.txt"), {QStringLiteral("Red")}));
    ColumnPreviewView preview;
    preview.resize(ColumnPreviewView::kDefaultWidth, 180);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    preview.showItems(items);
    ASSERT_TRUE(waitUntil([&] { return !preview.isReadingItemDetails(); }));
    const QList<QWidget *> controls = preview.keyboardControls();
    ASSERT_GE(controls.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return controls.constLast()->isVisible(); }));
    drainEvents();
    auto *scroll = preview.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    const auto inView = [&](QWidget *control) {
        const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        return scroll->viewport()->rect().contains(shown);
    };
    ASSERT_FALSE(inView(controls.constFirst())) << "the preview is short enough to hide its tag section";
    // As the window's Tab gives the keys to a control: the first ball, then the last control.
    for (QWidget *control : {controls.constFirst(), controls.constLast()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        EXPECT_TRUE(inView(control));
    }
}

TEST_F(ColumnPreviewTest, ThePreviewKeepsTheWidthTheUserDraggedTo)
{
    tree.file(QStringLiteral("a.txt"), "a");
    tree.file(QStringLiteral("b.txt"), "b");
    open();
    choose(0, QStringLiteral("a.txt"));
    ASSERT_NE(view->previewView(), nullptr);
    EXPECT_EQ(view->previewView()->currentWidth(), ColumnPreviewView::kDefaultWidth);
    view->previewView()->setColumnWidth(300);
    view->previewView()->onWidthChanged(300);
    choose(0, QStringLiteral("b.txt"));
    ASSERT_NE(view->previewView(), nullptr);
    EXPECT_EQ(view->previewView()->currentWidth(), 300);
}

TEST_F(ColumnPreviewTest, TagsActOnTheItemsThePreviewShows)
{
    tree.file(QStringLiteral("a.txt"), "a");
    tree.file(QStringLiteral("b.txt"), "b");
    open();
    choose(0, QStringLiteral("a.txt"));
    ASSERT_NE(view->previewView(), nullptr);
    // The model's selection may hold more than the preview shows.
    model->setSelectedItems({itemAt(QStringLiteral("a.txt")), itemAt(QStringLiteral("b.txt"))});
    view->previewView()->onTagToggleRequested(TagColor::Green, false);
    ASSERT_TRUE(waitUntil([&] { return TagManager::shared().tagColors(urlOf(QStringLiteral("a.txt"))).contains(TagColor::Green); }));
    EXPECT_TRUE(TagManager::shared().tagColors(urlOf(QStringLiteral("b.txt"))).isEmpty());

    // Remove-all takes the named tags too.
    ASSERT_TRUE(tag(QStringLiteral("a.txt"), {QStringLiteral("Green"), QStringLiteral("Project")}));
    view->previewView()->onRemoveAllTagsRequested();
    ASSERT_TRUE(waitUntil([&] { return TagManager::shared().tagNames(urlOf(QStringLiteral("a.txt"))).isEmpty(); }));
}

// Drags the preview's handle as the pointer does: press, moves by the given distances, release.
void dragHandle(ResizeHandleView *handle, const QList<int> &distances)
{
    const QPoint start(ResizeHandleView::kWidth / 2, 100);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (const int distance : distances) {
        const QPointF local = QPointF(start) + QPointF(distance, 0);
        // The window position is left at the press: the screen position is what the drag follows.
        QMouseEvent move(QEvent::MouseMove, local, QPointF(start), handle->mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &move);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start);
}

TEST_F(ColumnPreviewTest, TheHandleDragFollowsThePointerWithinTheLimits)
{
    tree.file(QStringLiteral("a.txt"), "a");
    tree.file(QStringLiteral("b.txt"), "b");
    open();
    choose(0, QStringLiteral("a.txt"));
    ColumnPreviewView *preview = view->previewView();
    ASSERT_NE(preview, nullptr);
    QList<int> reported;
    const auto controllers = preview->onWidthChanged;
    preview->onWidthChanged = [&](int width) {
        reported << width;
        controllers(width);
    };
    // Narrower by 30, then past the narrow limit, then past the wide one; the release keeps the last.
    dragHandle(preview->resizeHandle(), {-30, -300, 500});
    EXPECT_EQ(reported, (QList<int>{190, 120, 560}));
    EXPECT_EQ(preview->currentWidth(), 560);
    EXPECT_EQ(preview->width(), 560);
    choose(0, QStringLiteral("b.txt"));
    ASSERT_NE(view->previewView(), nullptr);
    EXPECT_EQ(view->previewView()->currentWidth(), 560);
}

// Widening a column while the preview is in view keeps the preview in view: the strip follows
// its growing end instead of pushing the preview off its right side.
TEST_F(ColumnPreviewTest, WideningAColumnKeepsThePreviewInView)
{
    tree.file(QStringLiteral("a.txt"), "a");
    open();
    view->resize(600, 500);
    choose(0, QStringLiteral("a.txt"));
    ColumnPreviewView *preview = view->previewView();
    ASSERT_NE(preview, nullptr);
    QWidget *viewport = view->scrollView()->viewport();
    const auto previewRight = [&] { return preview->mapTo(viewport, QPoint(preview->width(), 0)).x(); };
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(previewRight() <= viewport->width()); }));

    dragHandle(column(0)->resizeHandle(), {60, 120, 180});
    waitUntil([&] { return (column(0)->width()) == (ColumnTableView::kMaximumWidth); });
    ASSERT_EQ(column(0)->width(), ColumnTableView::kMaximumWidth);
    EXPECT_GT(view->scrollView()->horizontalScrollBar()->maximum(), 0) << "the strip is wider than its view now";
    EXPECT_LE(previewRight(), viewport->width());
}

} // namespace

namespace {

// Space on a tag ball sets the tag; the tag section is built again for the item, and the keys are
// on the same ball of the new section, so a second Space takes the tag off again (it does not go
// to the list, where it would open Quick Look).
TEST_F(ColumnPreviewTest, SpaceOnATagBallKeepsTheKeysOnThatBall)
{
    tree.file(QStringLiteral("a.txt"), "a");
    open();
    choose(0, QStringLiteral("a.txt"));
    ColumnPreviewView *preview = view->previewView();
    ASSERT_NE(preview, nullptr);
    const QString name = QStringLiteral("tagBall%1").arg(TagColors::rawValue(TagColor::Green));
    const auto ball = [&] { return preview->findChild<QAbstractButton *>(name); };
    ASSERT_TRUE(waitUntil([&] { return ball() && ball()->isVisible(); }));
    ball()->setFocus(Qt::TabFocusReason);
    // Every widget the keys reach on the way: only the ball, old or new, never the list beside
    // (a screen reader would announce the list, then the ball).
    QStringList reached;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *now) {
            reached.append(now ? now->objectName() + QLatin1Char('/') + QLatin1String(now->metaObject()->className())
                               : QStringLiteral("none"));
        });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
    for (const bool tagged : {true, false}) {
        SCOPED_TRACE(tagged);
        reached.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] {
            return TagManager::shared().tagColors(urlOf(QStringLiteral("a.txt"))).contains(TagColor::Green) == tagged;
        }));
        EXPECT_TRUE(waitUntil([&] {
            QWidget *focus = QApplication::focusWidget();
            return focus && focus->objectName() == name && focus->isVisible()
                   && preview->tagBallStates().value(TagColor::Green)
                          == (tagged ? ColumnPreviewView::TagBallSelectionState::on
                                     : ColumnPreviewView::TagBallSelectionState::off);
        })) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        for (const QString &widget : std::as_const(reached))
            EXPECT_TRUE(widget.startsWith(name + QLatin1Char('/'))) << "the keys passed through " << widget.toStdString();
        EXPECT_LE(reached.size(), 1) << reached.join(QLatin1Char(' ')).toStdString();

        // The item read again with the same tags (the folder's watcher reports the change the
        // ball made): the section and the keys stay where they are, announced no more.
        reached.clear();
        QWidget *holder = QApplication::focusWidget();
        QSignalSpy shown(preview, &ColumnPreviewView::itemDetailsShown);
        preview->showItem(FileItem::make(urlOf(QStringLiteral("a.txt"))));
        ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
        drainEvents();
        EXPECT_EQ(QApplication::focusWidget(), holder);
        EXPECT_TRUE(reached.isEmpty()) << reached.join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
