#include "info/ui/FileInfoWindowController.h"

#include "browser/FileItem.h"
#include "browser/UrlHelpers.h"
#include "info/FileInfoPanelViewModel.h"
#include "info/ui/FileInfoTagSectionView.h"
#include "platform/ByteCountText.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/TreeSize.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

QList<FileInfoWindowController *> &windows()
{
    static QList<FileInfoWindowController *> list;
    return list;
}

QLabel *valueLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

QString sizeWithCount(qint64 bytes, qint64 entries)
{
    return L10n::format(L10n::countKey(QStringLiteral("info.sizeWithItemsFormat"), entries),
                        {ByteCountText::file(bytes), QLocale().toString(entries)});
}

} // namespace

void FileInfoWindowController::showWindows(const QList<QUrl> &urls, bool summary)
{
    if (urls.isEmpty())
        return;
    // New windows cascade from the window the command came from, each a step further, and stay
    // whole on that window's screen.
    const QWidget *anchor = QApplication::activeWindow();
    int step = 0;
    const auto show = [anchor, &step](FileInfoWindowController *window) {
        windows().append(window);
        window->placeOnScreen(anchor, ++step);
        window->show();
        window->raise();
        window->activateWindow();
    };
    if (summary) {
        show(new FileInfoWindowController(urls, true));
        return;
    }
    for (const QUrl &url : urls)
        show(new FileInfoWindowController({url}, false));
}

void FileInfoWindowController::placeOnScreen(const QWidget *anchor, int step)
{
    QScreen *screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    setMaximumHeight(available.height());
    adjustSize();
    const QSize size = this->size().boundedTo(available.size());
    resize(size);
    const QPoint offset(28 * step, 28 * step);
    QPoint origin = anchor ? anchor->frameGeometry().topLeft() + offset
                           : available.center() - QPoint(size.width() / 2, size.height() / 2) + offset;
    // A cascade that would run off the screen starts again from its top left corner.
    if (!available.contains(QRect(origin, size)))
        origin = available.topLeft() + offset;
    move(keptOnScreen(QRect(origin, size), available));
}

QPoint FileInfoWindowController::keptOnScreen(const QRect &frame, const QRect &available)
{
    const int x = std::clamp(frame.x(), available.left(), std::max(available.left(), available.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

void FileInfoWindowController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Content that arrives later (tags, sizes) may grow the window: it moves rather than run off.
    if (const QScreen *shown = screen()) {
        const QPoint kept = keptOnScreen(frameGeometry(), shown->availableGeometry());
        if (kept != frameGeometry().topLeft())
            move(kept);
    }
}

QList<FileInfoWindowController *> FileInfoWindowController::openWindows()
{
    return windows();
}

FileInfoWindowController::FileInfoWindowController(const QList<QUrl> &urls, bool summary)
    : QWidget(nullptr, Qt::Window), m_urls(urls), m_summary(summary)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(320);
    if (summary)
        buildSummaryContent();
    else
        buildItemContent();
}

FileInfoWindowController::~FileInfoWindowController()
{
    cancelSizeCount();
    windows().removeAll(this);
}

void FileInfoWindowController::closeEvent(QCloseEvent *event)
{
    cancelSizeCount();
    windows().removeAll(this);
    QWidget::closeEvent(event);
}

QString FileInfoWindowController::sizeText() const
{
    return m_sizeLabel ? m_sizeLabel->text() : QString();
}

void FileInfoWindowController::buildItemContent()
{
    const FileItemPtr item = FileItem::make(m_urls.constFirst());
    setWindowTitle(L10n::format(QStringLiteral("info.titleFormat"), {item->name()}));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    m_iconLabel = new QLabel(this);
    header->addWidget(m_iconLabel);
    auto *name = valueLabel(item->name(), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    header->addWidget(name, 1);
    layout->addLayout(header);

    auto *form = new QFormLayout;
    m_kindLabel = valueLabel(QString(), this);
    form->addRow(L10n::text(QStringLiteral("info.kind")), m_kindLabel);
    m_sizeLabel = valueLabel(QString(), this);
    form->addRow(L10n::text(QStringLiteral("info.size")), m_sizeLabel);
    const QUrl folder = FilePath::toUrl(FilePath::parent(FilePath::fromUrl(m_urls.constFirst())));
    form->addRow(L10n::text(QStringLiteral("info.where")), valueLabel(displayLocationPath(folder, true), this));
    m_modifiedLabel = valueLabel(QString(), this);
    form->addRow(L10n::text(QStringLiteral("info.modified")), m_modifiedLabel);
    layout->addLayout(form);
    addTagSection(layout);
    layout->addStretch(1);
    showItemFacts(*item);
}

void FileInfoWindowController::showItemFacts(const FileItem &item)
{
    m_readStamps.insert(item.path(), stampOf(item));
    m_iconLabel->setPixmap(item.largeIcon().pixmap(64, 64));
    m_kindLabel->setText(item.kindDescription());
    m_modifiedLabel->setText(item.modificationDate() ? FileItem::modificationDateText(*item.modificationDate())
                                                     : QStringLiteral("--"));
    if (item.isDirectory() && !item.isAlias())
        startSizeCount();
    else
        m_sizeLabel->setText(item.isSizeKnown() ? ByteCountText::file(item.size()) : QStringLiteral("--"));
}

void FileInfoWindowController::rereadItems()
{
    const quint64 generation = ++m_rereadGeneration;
    const QList<QUrl> urls = m_urls;
    QPointer<FileInfoWindowController> self(this);
    // A volume may be slow to answer: the items are read on a worker.
    QThreadPool::globalInstance()->start([self, generation, urls] {
        FileItemList items;
        for (const QUrl &url : urls)
            items.append(FileItem::make(url));
        MainQueue::async(nullptr, [self, generation, items] {
            if (!self || generation != self->m_rereadGeneration)
                return;
            if (!self->m_summary) {
                self->showItemFacts(*items.constFirst());
                return;
            }
            for (const FileItemPtr &item : items)
                self->m_readStamps.insert(item->path(), stampOf(*item));
            self->startSizeCount();
        });
    });
}

bool FileInfoWindowController::showsOtherwiseThan(const FileItemList &items) const
{
    for (const FileItemPtr &item : items) {
        const auto read = m_readStamps.constFind(item->path());
        if (read != m_readStamps.cend() && *read != stampOf(*item))
            return true;
    }
    return false;
}

void FileInfoWindowController::noteItemsRead(const FileItemList &items)
{
    for (FileInfoWindowController *window : std::as_const(windows()))
        if (window->showsOtherwiseThan(items))
            window->rereadItems();
}

void FileInfoWindowController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Coming back to the window shows its items as they are now; the first activation comes
    // with the window, which has just read them.
    if (std::exchange(m_hasBeenActive, true))
        rereadItems();
}

void FileInfoWindowController::buildSummaryContent()
{
    setWindowTitle(L10n::format(QStringLiteral("info.summaryTitleFormat"), {QLocale().toString(m_urls.size())}));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(L10n::text(QStringLiteral("info.selectedItems")),
                 valueLabel(L10n::format(L10n::countKey(QStringLiteral("info.itemCountFormat"), m_urls.size()),
                                         {QLocale().toString(m_urls.size())}),
                            this));
    m_sizeLabel = valueLabel(QString(), this);
    form->addRow(L10n::text(QStringLiteral("info.totalSize")), m_sizeLabel);
    layout->addLayout(form);
    addTagSection(layout);
    layout->addStretch(1);
    // The items' sizes and dates are read with the count, on a worker.
    m_calculating = true;
    m_sizeLabel->setText(L10n::text(QStringLiteral("info.calculating")));
    rereadItems();
}

void FileInfoWindowController::addTagSection(QVBoxLayout *layout)
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    m_panelModel = new FileInfoPanelViewModel(m_urls, this);
    m_panelModel->beep = [] { QApplication::beep(); };
    m_tagSection = new FileInfoTagSectionView(m_panelModel, this);
    layout->addWidget(m_tagSection);
    m_panelModel->reload();
}

void FileInfoWindowController::startSizeCount()
{
    // A count still running counts what was; its result is dropped.
    m_sizeCancel.cancel();
    m_sizeCancel = CancelToken();
    m_calculating = true;
    m_sizeLabel->setText(L10n::text(QStringLiteral("info.calculating")));
    QList<QByteArray> paths;
    for (const QUrl &url : m_urls)
        paths << FilePath::fromUrl(url);
    const CancelToken cancel = m_sizeCancel;
    QPointer<FileInfoWindowController> self(this);
    // A folder's tree may be large or on a slow volume: walked on a worker, shown when done.
    QThreadPool::globalInstance()->start([self, paths, cancel] {
        // Hidden entries count, and a link counts as itself.
        TreeSize::Rules rules;
        rules.countLinks = true;
        rules.cancel = cancel;
        const TreeSize::Totals totals = TreeSize::ofItems(paths, rules);
        if (!totals.complete)
            return;
        MainQueue::async(nullptr, [self, totals, cancel] {
            if (!self || cancel.isCancelled())
                return;
            self->m_calculating = false;
            // A summary counts its items in a row of its own.
            self->m_sizeLabel->setText(self->m_summary ? ByteCountText::file(totals.bytes)
                                                       : sizeWithCount(totals.bytes, totals.entries));
        });
    });
}

void FileInfoWindowController::cancelSizeCount()
{
    m_sizeCancel.cancel();
}
