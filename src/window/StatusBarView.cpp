#include "window/StatusBarView.h"

#include "platform/ByteCountText.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSlider>

StatusBarView::StatusBarView(QWidget *parent, StatusLookups::CapacityLookup lookup)
    : QWidget(parent)
    , m_lookup(lookup ? std::move(lookup) : StatusLookups::CapacityLookup(&StatusLookups::availableCapacity))
    , m_centerLabel(new QLabel(this))
    , m_iconSizeSlider(new QSlider(Qt::Horizontal, this))
{
    setAutoFillBackground(false);
    QFont font = m_centerLabel->font();
    font.setPointSizeF(11);
    m_centerLabel->setFont(font);
    m_centerLabel->setAlignment(Qt::AlignCenter);
    m_centerLabel->setTextFormat(Qt::PlainText);
    m_centerLabel->setForegroundRole(QPalette::PlaceholderText);

    m_iconSizeSlider->setRange(32, 384);
    m_iconSizeSlider->setValue(48);
    m_iconSizeSlider->setFixedWidth(110);
    m_iconSizeSlider->setTracking(true);
    m_iconSizeSlider->hide();
    connect(m_iconSizeSlider, &QSlider::valueChanged, this, [this] { handleIconSizeSliderChanged(); });

    updateCapacity(std::nullopt);
    m_itemStatusText = L10n::format(QStringLiteral("status.items.countFormat"), {QStringLiteral("0")});
    updateCenterLabel();
}

StatusBarView::~StatusBarView() = default;

void StatusBarView::updateItemCounts(qint64 selectedCount, qint64 totalCount)
{
    m_itemStatusText = selectedCount == 0
                           ? L10n::format(L10n::countKey(QStringLiteral("status.items.countFormat"), totalCount),
                                         {QLocale().toString(totalCount)})
                           : L10n::format(QStringLiteral("status.items.selectedFormat"),
                                          {QLocale().toString(totalCount), QLocale().toString(selectedCount)});
    updateCenterLabel();
}

void StatusBarView::updateCapacity(const std::optional<QUrl> &url)
{
    const QByteArray path = url ? FilePath::fromUrl(*url) : QFile::encodeName(QDir::homePath());
    const quint64 generation = ++m_capacityGeneration;
    ++m_pendingCapacityRequests;
    const QPointer<StatusBarView> view = this;
    StatusLookups::CapacityLookup lookup = m_lookup;
    StatusLookups::pool().start([view, lookup, path, generation] {
        const std::optional<qint64> capacity = lookup(path);
        // The worker only copies the guard; the main thread alone asks whether the view lives.
        MainQueue::async(nullptr, [view, capacity, generation] {
            if (!view)
                return;
            --view->m_pendingCapacityRequests;
            if (generation != view->m_capacityGeneration)
                return;
            view->m_capacityStatusText =
                capacity ? L10n::format(QStringLiteral("status.capacity.availableFormat"), {ByteCountText::file(*capacity)})
                         : QString();
            view->updateCenterLabel();
            emit view->capacityUpdated();
        });
    });
}

void StatusBarView::updateCenterLabel()
{
    m_centerText = m_capacityStatusText.isEmpty() ? m_itemStatusText
                                                  : L10n::format(QStringLiteral("status.center.combinedFormat"),
                                                                 {m_itemStatusText, m_capacityStatusText});
    placeLabel();
}

void StatusBarView::setLabelTrailingConstant(int constant)
{
    m_labelTrailingConstant = constant;
    placeLabel();
}

void StatusBarView::placeLabel()
{
    // Centred on the bar, shortened at its end so it never reaches into the reserved area.
    const int left = labelLeadingInset;
    const int right = width() + m_labelTrailingConstant;
    const int available = std::max(0, right - left);
    const QFontMetrics metrics(m_centerLabel->font());
    const QString shown = metrics.elidedText(m_centerText, Qt::ElideRight, available);
    m_centerLabel->setText(shown);
    const int textWidth = std::min(available, metrics.horizontalAdvance(shown) + 2);
    int x = (width() - textWidth) / 2;
    x = std::clamp(x, left, std::max(left, right - textWidth));
    m_centerLabel->setGeometry(x, 0, textWidth, height());
    m_iconSizeSlider->move(width() - 16 - m_iconSizeSlider->width(), height() - 2 - m_iconSizeSlider->sizeHint().height());
}

void StatusBarView::setIconSizeSliderValue(double value)
{
    isUpdatingIconSizeSliderProgrammatically = true;
    m_iconSizeSlider->setValue(qRound(value));
    isUpdatingIconSizeSliderProgrammatically = false;
}

void StatusBarView::handleIconSizeSliderChanged()
{
    if (!isUpdatingIconSizeSliderProgrammatically && onIconSizeSliderChanged)
        onIconSizeSliderChanged(m_iconSizeSlider->value());
}

void StatusBarView::paintEvent(QPaintEvent *)
{
    // Colours come from the palette at every paint, so a switch between light and dark
    // recolours the bar and its separator at once.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Mid));
}

void StatusBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabel();
}

void StatusBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
