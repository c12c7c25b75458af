#include "column/ColumnPreviewView.h"

#include "browser/FileAttributes.h"
#include "column/ResizeHandleView.h"
#include "platform/ByteCountText.h"
#include "platform/ContentReaders.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/RegularFile.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/PreviewView.h"
#include "tags/TagManager.h"
#include "tags/TagNames.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "tags/ui/TagPillWrapView.h"
#include "views/InlineQuickLookPreviewHostView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QTimeZone>
#include <algorithm>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kInfoFontPixels = 10;

QUrl standardized(const QUrl &url)
{
    return FilePath::standardizedUrl(url);
}

// One ball of the tag section: its image, with a ring while the pointer is over it.
class ColumnTagHoverButton : public QAbstractButton
{
public:
    ColumnTagHoverButton(TagColor color, ColumnPreviewView::TagBallSelectionState state, QWidget *parent)
        : QAbstractButton(parent), m_color(color), m_state(state)
    {
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
        setToolTip(TagColors::localizedName(color));
        // Named as the info window's balls are: a screen reader says the colour.
        setAccessibleName(TagColors::localizedName(color));
        setAttribute(Qt::WA_Hover);
        // Tab reaches the balls, which draw a focus ring; a click leaves the keys in the columns.
        setFocusPolicy(Qt::TabFocus);
    }

    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        m_hovered = false;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QImage image = ColumnPreviewView::makeTagBallImage(m_color, m_state, m_hovered, ColumnPreviewView::kTagBallSide,
                                                                 palette().color(QPalette::Highlight), devicePixelRatioF());
        const QSizeF size = image.deviceIndependentSize();
        painter.drawImage(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), image);
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QAbstractButton::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QAbstractButton::focusOutEvent(event);
        update();
    }

private:
    TagColor m_color;
    ColumnPreviewView::TagBallSelectionState m_state;
    bool m_hovered = false;
};

// The names area: a click anywhere on it opens the editor.
class TagNamesHost : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> onClicked;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && onClicked) {
            onClicked();
            return true;
        }
        return false;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onClicked)
            onClicked();
    }
};

QImage multipleDocumentsImage(qreal dpr)
{
    const int side = ColumnPreviewView::kDefaultIconSize;
    QImage image(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QIcon document = FileIconProvider::iconForType(false, QStringLiteral("text/plain"));
    const int page = side * 3 / 4;
    document.paint(&painter, QRect(side - page, 0, page, page));
    document.paint(&painter, QRect(0, side - page, page, page));
    return image;
}

} // namespace

const std::array<TagColor, 7> &ColumnPreviewView::tagBallOrder()
{
    static const std::array<TagColor, 7> order{TagColor::Red,  TagColor::Orange, TagColor::Yellow, TagColor::Green,
                                               TagColor::Blue, TagColor::Purple, TagColor::Gray};
    return order;
}

ColumnPreviewView::ColumnPreviewView(QWidget *parent) : QWidget(parent)
{
    m_tagEditApplier = [](const QStringList &added, const QStringList &removed, const QList<QUrl> &urls,
                          std::function<void(bool)> completion) {
        TagManager::shared().applyTagEdits(added, removed, urls, std::move(completion));
    };
    setupViews();
}

ColumnPreviewView::~ColumnPreviewView() = default;

void ColumnPreviewView::setupViews()
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 1, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // It draws no focus mark: a click on the preview leaves the keys in a column.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(m_scroll);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    // The content is always as wide as the column: rows that need more are cut or elided rather
    // than pushing the whole preview out of the column.
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, kPadding, 0, kPadding);
    column->setSpacing(0);

    m_hostRow = new QWidget(content);
    auto *hostLayout = new QHBoxLayout(m_hostRow);
    hostLayout->setContentsMargins(kPadding, 0, kPadding + 1, 0);
    m_host = new InlineQuickLookPreviewHostView(m_hostRow);
    m_host->previewView()->setAutostarts(false);
    hostLayout->addWidget(m_host);
    column->addWidget(m_hostRow);

    m_imageView = new QLabel(content);
    m_imageView->setFixedSize(kDefaultIconSize, kDefaultIconSize);
    m_imageView->setScaledContents(true);
    m_imageView->hide();
    column->addWidget(m_imageView, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_nameLabel = new QLabel(content);
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(12);
    nameFont.setWeight(QFont::DemiBold);
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setContentsMargins(8, 0, 8, 0);
    column->addWidget(m_nameLabel);
    column->addSpacing(8);

    auto *info = new QWidget(content);
    m_infoStack = new QVBoxLayout(info);
    m_infoStack->setContentsMargins(8, 0, 8, 0);
    m_infoStack->setSpacing(4);
    column->addWidget(info);
    column->addStretch(1);
    m_scroll->setWidget(content);
    // A control below the shown part that takes the keys (Tab into the tag balls, the names
    // editor opening) is scrolled into view: the scroll area does so only for Tab between its
    // own controls.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_scroll->widget()->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now, kPadding, kPadding);
    });

    setFixedWidth(m_currentWidth);
    updatePreviewHeight(m_currentWidth);
    setupResizeHandle();
}

void ColumnPreviewView::setupResizeHandle()
{
    m_resizeHandle = new ResizeHandleView(this);
    QPointer<ColumnPreviewView> self(this);
    m_resizeHandle->setTarget({[self] { return self ? self->m_currentWidth : kDefaultWidth; },
                               [self](int width) {
                                   if (!self)
                                       return;
                                   self->setColumnWidth(width);
                                   if (self->onWidthChanged)
                                       self->onWidthChanged(self->m_currentWidth);
                                   // The strip follows the pointer at once.
                                   if (QWidget *strip = self->parentWidget(); strip && strip->layout())
                                       strip->layout()->activate();
                               },
                               kMinPreviewWidth, kMaxPreviewWidth});
    m_resizeHandle->placeAlongTrailingEdge();
}

// Width and height

void ColumnPreviewView::setColumnWidth(int width)
{
    m_currentWidth = std::clamp(width, kMinPreviewWidth, kMaxPreviewWidth);
    setFixedWidth(m_currentWidth);
    updatePreviewHeight(m_currentWidth);
}

qreal ColumnPreviewView::previewHeightForWidth(qreal width)
{
    const qreal available = std::max<qreal>(0, width - (kPadding + kPadding + 1));
    const qreal height = available > kAdaptiveHeightThresholdWidth ? kWideWidthFixedHeight : available * kNarrowWidthHeightRatio;
    return std::min(height, kWideWidthFixedHeight);
}

void ColumnPreviewView::updatePreviewHeight(qreal width)
{
    const qreal height = previewHeightForWidth(width);
    if (std::abs(height - m_previewHeight) <= 0.5 && m_host->height() > 0)
        return;
    m_previewHeight = height;
    m_host->setFixedHeight(qRound(height));
}

void ColumnPreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_resizeHandle->placeAlongTrailingEdge();
    if (!m_fullName.isEmpty())
        setNameText(m_fullName);
}

void ColumnPreviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A preview asked for before the column was on screen is shown now.
    MainQueue::async(this, [this] { showPendingPreview(); });
}

void ColumnPreviewView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), palette().color(QPalette::Mid));
}

// Modes

void ColumnPreviewView::showQuickLookArea()
{
    m_iconMode = false;
    m_imageView->hide();
    m_hostRow->show();
    showPendingPreview();
}

void ColumnPreviewView::showIconArea()
{
    m_iconMode = true;
    m_hostRow->hide();
    m_imageView->show();
}

bool ColumnPreviewView::isQuickLookHostVisible() const
{
    return m_host->window() && m_host->isVisible() && !m_iconMode;
}

void ColumnPreviewView::showPendingPreview()
{
    if (!m_pendingPreviewURL || !isQuickLookHostVisible())
        return;
    if (m_currentPreviewURL && standardized(*m_pendingPreviewURL) == standardized(*m_currentPreviewURL)) {
        m_pendingPreviewURL.reset();
        return;
    }
    m_host->showPreview(*m_pendingPreviewURL);
    m_currentPreviewURL = m_pendingPreviewURL;
    m_pendingPreviewURL.reset();
}

void ColumnPreviewView::switchAutostartOff()
{
    m_host->previewView()->setAutostarts(false);
}

QString ColumnPreviewView::nameText() const
{
    return m_fullName;
}

void ColumnPreviewView::setNameText(const QString &text)
{
    m_fullName = text;
    // At most two lines: a longer name loses its middle.
    const QFontMetrics metrics(m_nameLabel->font());
    const int lineWidth = std::max(20, m_currentWidth - 16 - 4);
    QString shown = text;
    if (metrics.horizontalAdvance(text) > lineWidth * 2 - metrics.averageCharWidth() * 2)
        shown = metrics.elidedText(text, Qt::ElideMiddle, lineWidth * 2 - metrics.averageCharWidth() * 3);
    // Break anywhere, so that a name without spaces still wraps.
    QString breakable;
    for (const QChar c : std::as_const(shown)) {
        breakable += c;
        if (!c.isSpace())
            breakable += QChar(0x200B);
    }
    m_nameLabel->setText(breakable);
    m_nameLabel->setToolTip(text);
}

// Showing items

void ColumnPreviewView::showItem(const FileItemPtr &item)
{
    if (!item)
        return;
    m_currentItem = item;
    m_currentSelectionItems = {item};
    setNameText(item->name());
    rebuildInfoRows(item);
    switchAutostartOff();
    if (item->isPackage()) {
        showIconArea();
        m_iconImage = FileIconProvider::iconForPath(item->path())
                          .pixmap(QSize(kDefaultIconSize, kDefaultIconSize), devicePixelRatioF())
                          .toImage();
        m_imageView->setPixmap(QPixmap::fromImage(m_iconImage));
        m_pendingPreviewURL.reset();
        return;
    }
    showQuickLookArea();
    QUrl url = item->url();
    if (item->isAlias())
        if (const std::optional<QUrl> target = item->resolvedURL())
            url = *target;
    if (!m_currentPreviewURL || standardized(url) != standardized(*m_currentPreviewURL)) {
        m_pendingPreviewURL = url;
        showPendingPreview();
        return;
    }
    // The same file again: read again only when another program changed it meanwhile.
    m_pendingPreviewURL.reset();
    m_host->reloadIfChanged();
}

namespace {

// The earliest and the latest of a run of dates given as milliseconds since the epoch.
class DateSpan
{
public:
    void include(std::optional<qint64> msecs)
    {
        if (!msecs)
            return;
        m_earliest = m_earliest ? std::min(*m_earliest, *msecs) : *msecs;
        m_latest = m_latest ? std::max(*m_latest, *msecs) : *msecs;
    }
    // Both ends as dates; none when no date was included.
    QList<QDateTime> ends() const
    {
        if (!m_earliest)
            return {};
        return {QDateTime::fromMSecsSinceEpoch(*m_earliest, Qt::UTC),
                QDateTime::fromMSecsSinceEpoch(*m_latest, Qt::UTC)};
    }

private:
    std::optional<qint64> m_earliest;
    std::optional<qint64> m_latest;
};

} // namespace

void ColumnPreviewView::showItems(const FileItemList &items)
{
    m_currentItem.reset();
    m_currentSelectionItems = items;
    ++m_detailsGeneration;
    m_detailsPending = false;
    clearInfoRows();
    showIconArea();
    m_iconImage = multipleDocumentsImage(devicePixelRatioF());
    m_imageView->setPixmap(QPixmap::fromImage(m_iconImage));
    m_pendingPreviewURL.reset();
    setNameText(L10n::format(L10n::countKey(QStringLiteral("column.info.selectedItemsFormat"), items.size()),
                             {QString::number(items.size())}));
    // Thousands may be selected: the dates are compared as numbers, and only the earliest and the
    // latest become dates.
    qint64 total = 0;
    DateSpan created;
    DateSpan modified;
    for (const FileItemPtr &item : items) {
        total += item->size();
        created.include(item->creationMSecsSinceEpoch());
        modified.include(item->modificationMSecsSinceEpoch());
    }
    appendInfoLabel(L10n::format(QStringLiteral("column.info.totalSizeFormat"), {ByteCountText::file(total)}));
    appendSeparator();
    for (const QString &row : summaryDateRows(created.ends(), DateKind::created))
        appendInfoLabel(row);
    for (const QString &row : summaryDateRows(modified.ends(), DateKind::modified))
        appendInfoLabel(row);
    appendSeparator();
    readTagSectionOf(items);
}

QStringList ColumnPreviewView::summaryDateRows(const QList<QDateTime> &dates, DateKind kind)
{
    const bool created = kind == DateKind::created;
    if (dates.isEmpty())
        return {L10n::text(created ? QStringLiteral("column.info.createdDateUnknown") : QStringLiteral("column.info.modifiedDateUnknown"))};
    const auto [earliest, latest] = std::minmax_element(dates.cbegin(), dates.cend());
    const QString single = created ? QStringLiteral("column.info.createdDateFormat") : QStringLiteral("column.info.modifiedDateFormat");
    if (earliest->toLocalTime().date() == latest->toLocalTime().date())
        return {L10n::format(single, {summaryDateText(*earliest)})};
    const QString start = created ? QStringLiteral("column.info.createdDateRangeStartFormat")
                                  : QStringLiteral("column.info.modifiedDateRangeStartFormat");
    return {L10n::format(start, {summaryDateText(*earliest)}), summaryDateText(*latest)};
}

QString ColumnPreviewView::summaryDateText(const QDateTime &date)
{
    return FileItem::dateOnlyText(date);
}

QString ColumnPreviewView::itemDateText(const QDateTime &date)
{
    return FileItem::modificationDateText(date);
}

QString ColumnPreviewView::kindText(const FileItem &item)
{
    if (item.isDirectory() && !item.isPackage())
        return L10n::text(QStringLiteral("file.type.folder"));
    if (item.isPackage() && item.fileType() == FileAttributes::directoryType())
        return L10n::text(QStringLiteral("file.type.package"));
    const QMimeType type = QMimeDatabase().mimeTypeForName(item.fileType());
    if (type.isValid() && !type.comment().isEmpty())
        return type.comment();
    return item.fileType();
}

// Info rows

void ColumnPreviewView::clearInfoRows()
{
    // A tag ball or Remove All Tags with the keys: its section is built again (a ball pressed by
    // Space sets a tag, which shows the item anew), and the same control of the new section takes
    // the keys back. The old section stays shown with the keys until then: hidden at once, it
    // would pass them to the view beside and back, and a screen reader would announce both moves.
    QWidget *focus = QApplication::focusWidget();
    const bool tagControlHasKeys = focus && (focus == m_removeAllButton || m_tagBallButtons.contains(focus));
    if (tagControlHasKeys)
        m_keysReturnTo = focus->objectName();
    if (!tagControlHasKeys || !m_sectionHoldingKeys || !m_sectionHoldingKeys->isAncestorOf(focus))
        retireSectionHoldingKeys();
    while (QLayoutItem *entry = m_infoStack->takeAt(0)) {
        if (QWidget *widget = entry->widget()) {
            if (tagControlHasKeys && widget->isAncestorOf(focus)) {
                m_sectionHoldingKeys = widget;
            } else {
                widget->hide();
                widget->deleteLater();
            }
        }
        delete entry;
    }
    m_inlineTagEditor = nullptr;
}

void ColumnPreviewView::retireSectionHoldingKeys()
{
    if (QWidget *section = m_sectionHoldingKeys.data()) {
        m_sectionHoldingKeys = nullptr;
        section->hide();
        section->deleteLater();
    }
}

QLabel *ColumnPreviewView::appendInfoLabel(const QString &text)
{
    auto *label = new ElidedLabel(text);
    QFont font = label->font();
    font.setPixelSize(kInfoFontPixels);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setAlignment(Qt::AlignHCenter);
    label->setProperty("infoRow", true);
    m_infoStack->addWidget(label);
    return label;
}

void ColumnPreviewView::appendSeparator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    m_infoStack->addWidget(line);
}

QStringList ColumnPreviewView::infoTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_infoStack->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(m_infoStack->itemAt(i)->widget());
        if (label && label->property("infoRow").toBool() && !label->isHidden())
            texts << label->text();
    }
    return texts;
}

void ColumnPreviewView::rebuildInfoRows(const FileItemPtr &item)
{
    clearInfoRows();
    appendInfoLabel(kindText(*item));
    appendInfoLabel(item->isDirectory() || !item->isSizeKnown() ? QStringLiteral("--") : ByteCountText::file(item->size()));
    // Filled by the worker when the item is a picture.
    m_pixelSizeLabel = appendInfoLabel(QString());
    m_pixelSizeLabel->hide();
    appendSeparator();
    const QString none = QStringLiteral("--");
    appendInfoLabel(L10n::format(QStringLiteral("column.info.createdDateFormat"),
                                 {item->creationDate() ? itemDateText(*item->creationDate()) : none}));
    appendInfoLabel(L10n::format(QStringLiteral("column.info.modifiedDateFormat"),
                                 {item->modificationDate() ? itemDateText(*item->modificationDate()) : none}));
    m_lastOpenedLabel = appendInfoLabel(L10n::format(QStringLiteral("column.info.lastOpenedDateFormat"), {none}));
    appendSeparator();
    appendTagsSection(readTagSectionFacts({item}));
    readItemDetails(item);
}

std::optional<QSize> ColumnPreviewView::imagePixelSize(const QUrl &url)
{
    // The header only: the picture itself is not decoded. Only a regular file is read.
    const int fd = RegularFile::openForReading(FilePath::fromUrl(url));
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QImageReader reader(&file, QFileInfo(FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(url)))).suffix().toLower().toLatin1());
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

std::optional<QDateTime> ColumnPreviewView::lastOpenedDate(const QUrl &url)
{
    struct statx info {};
    const QByteArray path = FilePath::fromUrl(url);
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_ATIME, &info) != 0 || !(info.stx_mask & STATX_ATIME))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(info.stx_atime.tv_sec) * 1000 + info.stx_atime.tv_nsec / 1000000,
                                          Qt::UTC);
}

void ColumnPreviewView::readItemDetails(const FileItemPtr &item)
{
    const quint64 generation = ++m_detailsGeneration;
    m_detailsPending = true;
    const QUrl url = item->url();
    QPointer<ColumnPreviewView> self(this);
    ContentReaders::pool().start([self, generation, url] {
        const std::optional<QSize> pixels = imagePixelSize(url);
        const std::optional<QDateTime> opened = lastOpenedDate(url);
        MainQueue::async(nullptr, [self, generation, pixels, opened] {
            // Shown only when the item is still the one shown.
            if (!self || generation != self->m_detailsGeneration)
                return;
            self->m_detailsPending = false;
            if (pixels && self->m_pixelSizeLabel) {
                self->m_pixelSizeLabel->setText(QStringLiteral("%1 \u00D7 %2").arg(pixels->width()).arg(pixels->height()));
                self->m_pixelSizeLabel->show();
            }
            if (opened && self->m_lastOpenedLabel)
                self->m_lastOpenedLabel->setText(
                    L10n::format(QStringLiteral("column.info.lastOpenedDateFormat"), {itemDateText(*opened)}));
            emit self->itemDetailsShown();
        });
    });
}

// Tag section

ColumnPreviewView::TagColorSummary ColumnPreviewView::tagColorSummary(const FileItemList &items)
{
    TagColorSummary summary;
    bool first = true;
    for (const FileItemPtr &item : items) {
        std::set<TagColor> colors;
        for (TagColor color : TagManager::shared().tagColors(item->url()))
            if (color != TagColor::None)
                colors.insert(color);
        summary.anyColors.insert(colors.cbegin(), colors.cend());
        if (first) {
            summary.commonColors = colors;
        } else {
            std::set<TagColor> common;
            std::set_intersection(summary.commonColors.cbegin(), summary.commonColors.cend(), colors.cbegin(),
                                  colors.cend(), std::inserter(common, common.end()));
            summary.commonColors = std::move(common);
        }
        first = false;
    }
    return summary;
}

QStringList ColumnPreviewView::commonAdditionalTagNames(const FileItemList &items)
{
    if (items.isEmpty())
        return {};
    const QStringList first = deduplicateTagNames(TagManager::shared().additionalTagNames(items.constFirst()->url()));
    if (items.size() == 1)
        return first;
    std::optional<QSet<QString>> shared;
    for (const FileItemPtr &item : items) {
        QSet<QString> folded;
        for (const QString &name : deduplicateTagNames(TagManager::shared().additionalTagNames(item->url())))
            folded.insert(foldTagName(name));
        if (shared)
            shared->intersect(folded);
        else
            shared = folded;
    }
    QStringList result;
    for (const QString &name : first)
        if (shared->contains(foldTagName(name)))
            result << name;
    return result;
}

bool ColumnPreviewView::itemsHaveAdditionalTagNames(const FileItemList &items)
{
    return std::any_of(items.cbegin(), items.cend(), [](const FileItemPtr &item) {
        return !deduplicateTagNames(TagManager::shared().additionalTagNames(item->url())).isEmpty();
    });
}

QImage ColumnPreviewView::makeTagBallImage(TagColor color, TagBallSelectionState state, bool hovered, int side,
                                           const QColor &accent, qreal devicePixelRatio)
{
    QImage image(QSize(side, side) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, side, side);
    const QRectF circle = bounds.adjusted(1, 1, -1, -1);
    QColor fill = TagColors::displayColor(color);
    QColor outline;
    qreal lineWidth = 1;
    switch (state) {
    case TagBallSelectionState::off:
        fill.setAlphaF(0.5f);
        outline = QColor(0, 0, 0);
        outline.setAlphaF(0.18f);
        break;
    case TagBallSelectionState::mixed:
        outline = QColor(255, 255, 255);
        outline.setAlphaF(0.9f);
        lineWidth = 2;
        break;
    case TagBallSelectionState::on:
        outline = QColor(255, 255, 255);
        outline.setAlphaF(0.95f);
        break;
    }
    painter.setBrush(fill);
    painter.setPen(QPen(outline, lineWidth));
    painter.drawEllipse(circle);
    if (state == TagBallSelectionState::on) {
        QPainterPath check;
        check.moveTo(0.28 * side, 0.5 * side);
        check.lineTo(0.44 * side, 0.66 * side);
        check.lineTo(0.72 * side, 0.36 * side);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    }
    if (hovered) {
        QColor ring = accent;
        ring.setAlphaF(0.55f);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1.15));
        painter.drawEllipse(bounds.adjusted(0.3, 0.3, -0.3, -0.3));
    }
    return image;
}

ColumnPreviewView::TagSectionFacts ColumnPreviewView::readTagSectionFacts(const FileItemList &items)
{
    // One read of each item's tags gives its colours and its names.
    TagSectionFacts facts;
    QStringList firstNames;
    std::optional<QSet<QString>> sharedNames;
    bool first = true;
    for (const FileItemPtr &item : items) {
        const QStringList entries = TagManager::shared().readTagEntries(item->url());
        std::set<TagColor> colors;
        for (TagColor color : TagManager::colorsOfEntries(entries))
            if (color != TagColor::None)
                colors.insert(color);
        facts.summary.anyColors.insert(colors.cbegin(), colors.cend());
        if (first) {
            facts.summary.commonColors = colors;
        } else {
            std::set<TagColor> common;
            std::set_intersection(facts.summary.commonColors.cbegin(), facts.summary.commonColors.cend(),
                                  colors.cbegin(), colors.cend(), std::inserter(common, common.end()));
            facts.summary.commonColors = std::move(common);
        }
        const QStringList names = deduplicateTagNames(TagManager::additionalNamesOfEntries(entries));
        facts.anyNames = facts.anyNames || !names.isEmpty();
        QSet<QString> folded;
        for (const QString &name : names)
            folded.insert(foldTagName(name));
        if (first) {
            firstNames = names;
            sharedNames = folded;
        } else if (!sharedNames->isEmpty()) {
            sharedNames->intersect(folded);
        }
        first = false;
    }
    for (const QString &name : std::as_const(firstNames))
        if (sharedNames->contains(foldTagName(name)))
            facts.commonNames << name;
    return facts;
}

void ColumnPreviewView::readTagSectionOf(const FileItemList &items)
{
    // Thousands of selected items are thousands of attribute reads: done on a worker, the
    // section shown once they are in, while the items are still the ones shown.
    const quint64 generation = ++m_detailsGeneration;
    m_detailsPending = true;
    QPointer<ColumnPreviewView> self(this);
    QThreadPool::globalInstance()->start([self, generation, items]() mutable {
        const TagSectionFacts facts = readTagSectionFacts(items);
        // The items go back with the facts, moved rather than copied: the worker keeps no
        // reference, so they are let go on the main thread.
        MainQueue::async(nullptr, [self, generation, items = std::move(items), facts] {
            if (!self || generation != self->m_detailsGeneration)
                return;
            self->m_detailsPending = false;
            self->appendTagsSection(facts);
            emit self->itemDetailsShown();
        });
    });
}

void ColumnPreviewView::appendTagsSection(const TagSectionFacts &facts)
{
    // The same tags once more (the item read again after the change the section itself made)
    // while one of its controls holds the keys: the section stays, with the keys where they are.
    // Built anew, it would hand them to the copy of that control, which a screen reader
    // announces as a move of the keys.
    if (m_sectionHoldingKeys && facts == m_shownTagFacts) {
        m_infoStack->addWidget(std::exchange(m_sectionHoldingKeys, nullptr));
        m_keysReturnTo.clear();
        return;
    }
    m_shownTagFacts = facts;
    auto *section = new QWidget;
    auto *stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    auto *row = new QWidget(section);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);
    auto *title = new QLabel(L10n::text(QStringLiteral("column.info.tags")), row);
    QFont small = title->font();
    small.setPixelSize(10);
    title->setFont(small);
    title->setForegroundRole(QPalette::PlaceholderText);
    rowLayout->addWidget(title);

    const TagColorSummary &summary = facts.summary;
    m_tagBallStates.clear();
    m_tagBallButtons.clear();
    for (TagColor color : tagBallOrder()) {
        const TagBallSelectionState state = summary.commonColors.count(color) ? TagBallSelectionState::on
                                            : summary.anyColors.count(color)     ? TagBallSelectionState::mixed
                                                                                 : TagBallSelectionState::off;
        m_tagBallStates.insert(color, state);
        auto *ball = new ColumnTagHoverButton(color, state, row);
        ball->setObjectName(QStringLiteral("tagBall%1").arg(TagColors::rawValue(color)));
        QPointer<ColumnPreviewView> self(this);
        connect(ball, &QAbstractButton::clicked, this, [self, color] {
            // Later: the click rebuilds the section the ball is in.
            MainQueue::async(self, [self, color] {
                if (self)
                    self->handleTagBallClicked(color);
            });
        });
        rowLayout->addWidget(ball);
        m_tagBallButtons.append(ball);
    }
    rowLayout->addStretch(1);
    stack->addWidget(row);

    m_inlineTagInitialNames = facts.commonNames;
    m_inlineTagDraftNames = m_inlineTagInitialNames;
    m_inlineTagEditor = nullptr;
    auto *host = new TagNamesHost(section);
    QPointer<ColumnPreviewView> self(this);
    host->onClicked = [self] {
        if (self)
            MainQueue::async(self, [self] {
                if (self)
                    self->handleInlineTagNamesAreaClicked();
            });
    };
    auto *hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_inlineTagNamesHost = host;
    stack->addWidget(host);
    rebuildTagNamesArea();
    stack->addSpacing(12);

    m_removeAllButton = new QPushButton(L10n::text(QStringLiteral("menu.removeAllTags")), section);
    m_removeAllButton->setObjectName(QStringLiteral("removeAllTags"));
    m_removeAllButton->setMinimumWidth(std::min(132, std::max(60, m_currentWidth - 24)));
    m_removeAllButton->setEnabled(!summary.anyColors.empty() || facts.anyNames);
    connect(m_removeAllButton.data(), &QPushButton::clicked, this, [self] {
        MainQueue::async(self, [self] {
            if (self)
                self->handleRemoveAllTagsClicked();
        });
    });
    stack->addWidget(m_removeAllButton, 0, Qt::AlignHCenter);
    m_infoStack->addWidget(section);
    if (m_keysReturnTo.isEmpty())
        return;
    QWidget *control = section->findChild<QWidget *>(std::exchange(m_keysReturnTo, {}));
    if (!m_sectionHoldingKeys) {
        returnKeysTo(control);
        return;
    }
    // The layout would show the section a turn later; the keys go from the old control straight
    // to its counterpart, and only then does the old section go.
    section->show();
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
    retireSectionHoldingKeys();
}

void ColumnPreviewView::returnKeysTo(QWidget *control)
{
    // The section shows a turn after it joined the shown stack; a hidden control takes no keys.
    QPointer<QWidget> target(control);
    MainQueue::async(this, [target] {
        QWidget *now = QApplication::focusWidget();
        // Not from a field the person went on to type in, nor from another window.
        const bool typing = now && (now->inherits("QLineEdit") || now->inherits("QTextEdit") || now->inherits("QPlainTextEdit"));
        if (target && target->isVisible() && !typing && (!now || now->window() == target->window()))
            target->setFocus(Qt::OtherFocusReason);
    });
}

QPushButton *ColumnPreviewView::removeAllTagsButton() const
{
    return m_removeAllButton;
}

QList<QWidget *> ColumnPreviewView::keyboardControls() const
{
    QList<QWidget *> controls;
    for (const QPointer<QAbstractButton> &ball : m_tagBallButtons)
        if (ball)
            controls.append(ball);
    if (m_removeAllButton)
        controls.append(m_removeAllButton);
    return controls;
}

TagEditorTokenInputView *ColumnPreviewView::inlineTagEditorView() const
{
    return m_inlineTagEditor;
}

void ColumnPreviewView::handleTagBallClicked(TagColor color)
{
    if (color == TagColor::None)
        return;
    const bool wasOn = m_tagBallStates.value(color, TagBallSelectionState::off) == TagBallSelectionState::on;
    if (onTagToggleRequested)
        onTagToggleRequested(color, wasOn);
}

void ColumnPreviewView::handleRemoveAllTagsClicked()
{
    if (onRemoveAllTagsRequested)
        onRemoveAllTagsRequested();
}

void ColumnPreviewView::rebuildTagNamesArea()
{
    QWidget *host = m_inlineTagNamesHost;
    if (!host)
        return;
    for (QWidget *child : host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    QWidget *shown = nullptr;
    if (!m_inlineTagInitialNames.isEmpty()) {
        auto *pills = new TagPillWrapView(host);
        pills->setLineAlignment(TagPillWrapView::LineAlignment::center);
        pills->setPreferredMaxLayoutWidth(220);
        QPointer<ColumnPreviewView> self(this);
        pills->onTagClicked = [self](const QString &) {
            if (self)
                MainQueue::async(self, [self] {
                    if (self)
                        self->handleInlineTagNamesAreaClicked();
                });
        };
        pills->setTagNames(m_inlineTagInitialNames);
        shown = pills;
    } else {
        auto *none = new QLabel(L10n::text(QStringLiteral("tag.names.none")), host);
        QFont small = none->font();
        small.setPixelSize(10);
        none->setFont(small);
        none->setForegroundRole(QPalette::PlaceholderText);
        none->setAlignment(Qt::AlignHCenter);
        none->installEventFilter(host);
        shown = none;
    }
    host->layout()->addWidget(shown);
    shown->show();
}

void ColumnPreviewView::beginInlineTagNamesEditing()
{
    QWidget *host = m_inlineTagNamesHost;
    if (m_inlineTagEditor || !host)
        return;
    for (QWidget *child : host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    auto *editor = new TagEditorTokenInputView(host);
    editor->setBasePlaceholderString(L10n::text(QStringLiteral("tagEditor.placeholder")));
    editor->updatePlaceholder();
    editor->setTokenNames(m_inlineTagDraftNames);
    QPointer<ColumnPreviewView> self(this);
    editor->onTokenNamesChanged = [self](const QStringList &names) {
        if (self)
            self->m_inlineTagDraftNames = names;
    };
    editor->onSubmit = [self] {
        if (self)
            self->applyInlineTagNames();
    };
    editor->onEditingDidEnd = [self](const QStringList &) {
        // Leaving without a submit loses the edits.
        if (self && self->m_inlineTagEditor)
            self->discardInlineTagEditing();
    };
    editor->setMinimumHeight(40);
    host->layout()->addWidget(editor);
    editor->show();
    m_inlineTagEditor = editor;
    QPointer<TagEditorTokenInputView> held(editor);
    MainQueue::async(this, [held] {
        if (held && held->inputField())
            held->inputField()->setFocus(Qt::OtherFocusReason);
    });
}

void ColumnPreviewView::closeInlineTagEditor()
{
    m_inlineTagEditor = nullptr;
    rebuildTagNamesArea();
}

void ColumnPreviewView::discardInlineTagEditing()
{
    if (!m_inlineTagEditor)
        return;
    m_inlineTagDraftNames = m_inlineTagInitialNames;
    closeInlineTagEditor();
}

void ColumnPreviewView::applyInlineTagNames()
{
    TagEditorTokenInputView *editor = m_inlineTagEditor;
    if (m_isApplyingInlineTagNames || !editor)
        return;
    QList<QUrl> urls;
    for (const FileItemPtr &item : std::as_const(m_currentSelectionItems))
        urls << item->url();
    if (urls.isEmpty()) {
        closeInlineTagEditor();
        return;
    }
    editor->commitPendingInput();
    const QStringList finalNames = deduplicateTagNames(editor->tokenNamesIncludingPendingInput());
    const QStringList initial = deduplicateTagNames(m_inlineTagInitialNames);
    QSet<QString> finalFolded;
    for (const QString &name : finalNames)
        finalFolded.insert(foldTagName(name));
    QSet<QString> initialFolded;
    for (const QString &name : initial)
        initialFolded.insert(foldTagName(name));
    QStringList added;
    for (const QString &name : finalNames)
        if (!initialFolded.contains(foldTagName(name)))
            added << name;
    QStringList removed;
    for (const QString &name : initial)
        if (!finalFolded.contains(foldTagName(name)))
            removed << name;
    if (added.isEmpty() && removed.isEmpty()) {
        m_inlineTagInitialNames = finalNames;
        m_inlineTagDraftNames = finalNames;
        closeInlineTagEditor();
        return;
    }
    m_isApplyingInlineTagNames = true;
    editor->setInputEnabled(false);
    if (editor->inputField())
        editor->inputField()->setEnabled(false);
    QPointer<ColumnPreviewView> self(this);
    QPointer<TagEditorTokenInputView> heldEditor(editor);
    m_tagEditApplier(added, removed, urls, [self, heldEditor, finalNames](bool success) {
        if (self)
            self->finishInlineTagNamesApply(success, heldEditor, finalNames);
    });
}

void ColumnPreviewView::finishInlineTagNamesApply(bool success, TagEditorTokenInputView *editor, const QStringList &finalNames)
{
    m_isApplyingInlineTagNames = false;
    if (editor) {
        editor->setInputEnabled(true);
        if (editor->inputField())
            editor->inputField()->setEnabled(true);
    }
    if (!success) {
        // The editor stays open with the user's names.
        QApplication::beep();
        return;
    }
    m_inlineTagInitialNames = finalNames;
    m_inlineTagDraftNames = finalNames;
    m_inlineTagEditor = nullptr;
    if (onTagNamesEditRequested)
        onTagNamesEditRequested();
    if (m_currentItem)
        showItem(m_currentItem);
    else if (!m_currentSelectionItems.isEmpty())
        showItems(m_currentSelectionItems);
    else
        rebuildTagNamesArea();
}
