#include "progress/ui/ProgressToolbarItemView.h"

#include "platform/L10n.h"
#include "platform/SymbolIcon.h"
#include "progress/FileOperationProgressTracker.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>

namespace {

const QColor systemOrange(255, 149, 0);

} // namespace

// The ring of the running state, filled clockwise from the top.
class CircularProgressRingView final : public QWidget
{
public:
    using QWidget::QWidget;

    double fraction = 0;
    // Space or Return on the ring in focus: the click's doing.
    std::function<void()> activated;

    // A job of thousands of items moves the fraction thousands of times; the ring is drawn again
    // only when that shows: a step of two degrees, a fraction of a pixel on a ring this size.
    void setFraction(double value)
    {
        const bool shows = drawnStep(value) != drawnStep(fraction);
        fraction = value;
        if (shows)
            update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRectF ring = QRectF(rect()).adjusted(2.4, 2.4, -2.4, -2.4);
        if (ring.width() <= 0 || ring.height() <= 0)
            return;
        const double radius = std::min(ring.width(), ring.height()) / 2;
        const QRectF circle(ring.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor accent = palette().color(QPalette::Highlight);
        QPen pen(accent, 4, Qt::SolidLine, Qt::RoundCap);
        accent.setAlphaF(0.22);
        pen.setColor(accent);
        painter.setPen(pen);
        painter.drawEllipse(circle);
        if (fraction > 0) {
            accent.setAlphaF(0.82);
            pen.setColor(accent);
            painter.setPen(pen);
            if (fraction >= 1)
                painter.drawEllipse(circle);
            else // Qt's angles are in sixteenths of a degree, counter-clockwise: negative runs clockwise.
                painter.drawArc(circle, 90 * 16, -qRound(360 * 16 * fraction));
        }
        // Also while a job tells no fraction (a compress, an extract): the keys are here.
        if (hasFocus()) {
            QStyleOptionFocusRect mark;
            mark.initFrom(this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                               || event->key() == Qt::Key_Enter;
        if (!activates || event->modifiers() != Qt::NoModifier || !activated) {
            QWidget::keyPressEvent(event);
            return;
        }
        activated();
        event->accept();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    // Nothing, a dot with round caps, ..., the whole ring.
    static int drawnStep(double value)
    {
        constexpr int kSteps = 180;
        return value <= 0 ? -1 : (value >= 1 ? kSteps + 1 : qRound(value * kSteps));
    }
};

namespace {

// The ring as a screen reader meets it: the button it stands in for, which opens the progress
// popover when pressed. As a plain widget it was read as a filler with no action.
class ProgressRingAccessible final : public QAccessibleWidget
{
public:
    explicit ProgressRingAccessible(CircularProgressRingView *ring) : QAccessibleWidget(ring, QAccessible::Button) {}

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString &name) override
    {
        auto *ring = static_cast<CircularProgressRingView *>(widget());
        if (name == pressAction() && ring->activated)
            ring->activated();
        else
            QAccessibleWidget::doAction(name);
    }
};

// The ring declares no class of its own to Qt, so it is known by its C++ type.
QAccessibleInterface *progressRingFactory(const QString &, QObject *object)
{
    if (auto *ring = dynamic_cast<CircularProgressRingView *>(object))
        return new ProgressRingAccessible(ring);
    return nullptr;
}

void installProgressRingAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(progressRingFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

ProgressToolbarItemView::ProgressToolbarItemView(QWidget *parent)
    : ProgressToolbarItemView(FileOperationProgressTracker::shared(), parent)
{
}

ProgressToolbarItemView::ProgressToolbarItemView(FileOperationProgressTracker &tracker, QWidget *parent)
    : QWidget(parent), m_tracker(tracker), m_idleButton(new QToolButton(this)), m_ring(new CircularProgressRingView(this))
{
    setFixedSize(36, 24);
    m_idleButton->setAutoRaise(true);
    m_idleButton->setGeometry(0, 0, 36, 24);
    m_idleButton->setIconSize(QSize(14, 14));
    connect(m_idleButton, &QToolButton::clicked, this, [this] {
        if (onClicked)
            onClicked(this);
    });
    m_ring->setGeometry((36 - 18) / 2, (24 - 18) / 2, 18, 18);
    m_ring->hide();
    // While operations run the ring stands in for the button, for the keys too: Tab reaches it
    // and Space opens the popover, where a running job is cancelled.
    m_ring->setFocusPolicy(Qt::TabFocus);
    m_ring->activated = [this] {
        if (onClicked)
            onClicked(this);
    };
    // The ring is painted; a click on it opens the popover of that name.
    installProgressRingAccessible();
    m_ring->setAccessibleName(L10n::text(QStringLiteral("progress.popover.header.title")));
    updateIdleButton();

    m_tracker.overallFraction().subscribe(this, [this](double value) {
        m_ring->setFraction(std::clamp(value, 0.0, 1.0));
    });
    m_tracker.activeOperations().subscribe(this, [this](const QList<FileOperationInfoPtr> &operations) {
        const bool running = !operations.isEmpty();
        QWidget *shown = running ? static_cast<QWidget *>(m_ring) : m_idleButton;
        QWidget *hidden = running ? static_cast<QWidget *>(m_idleButton) : m_ring;
        // The one in focus hands it on before it hides, or the focus would leave the toolbar.
        const bool hadFocus = hidden->hasFocus();
        shown->setFocusProxy(nullptr);
        shown->show();
        if (hadFocus)
            shown->setFocus(Qt::OtherFocusReason);
        // The hidden one may still be the window's focus widget while the popover has the keys,
        // and they go back there when it closes: whatever gives the keys to the hidden one gives
        // them to the shown one.
        hidden->setFocusProxy(shown);
        hidden->hide();
        if (!running)
            updateIdleButton();
    });
    m_tracker.failedFiles().subscribe(this, [this](const auto &) { updateIdleButton(); });
}

QWidget *ProgressToolbarItemView::progressRing() const
{
    return m_ring;
}

QWidget *ProgressToolbarItemView::keyboardControl() const
{
    return m_ring->isHidden() ? static_cast<QWidget *>(m_idleButton) : m_ring;
}

double ProgressToolbarItemView::ringFraction() const
{
    return m_ring->fraction;
}

void ProgressToolbarItemView::updateIdleButton()
{
    const bool failures = !m_tracker.failedFiles().value().isEmpty();
    m_idleSymbol = failures ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark");
    const QColor tint = failures ? systemOrange : palette().color(QPalette::PlaceholderText);
    const QString description = L10n::text(failures ? QStringLiteral("progress.toolbar.hasErrors")
                                                    : QStringLiteral("progress.toolbar.done"));
    // The symbol in exactly its colour, sharp on ordinary and doubled screens.
    QIcon icon;
    for (const qreal scale : {1.0, 2.0})
        icon.addPixmap(SymbolIcon::tinted(m_idleSymbol, m_idleButton->iconSize().width(), tint, scale));
    m_idleButton->setIcon(icon);
    m_idleButton->setToolTip(description);
    m_idleButton->setAccessibleName(description);
}

void ProgressToolbarItemView::mousePressEvent(QMouseEvent *event)
{
    if (m_ring->isHidden()) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (onClicked)
        onClicked(this);
    event->accept();
}

void ProgressToolbarItemView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The checkmark's grey follows the light or dark palette.
    if (event->type() == QEvent::PaletteChange)
        updateIdleButton();
}
