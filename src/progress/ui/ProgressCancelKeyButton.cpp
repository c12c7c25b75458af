#include "progress/ui/ProgressCancelKeyButton.h"

#include "platform/L10n.h"
#include "platform/ui/FocusMark.h"

#include <QKeyEvent>
#include <QPainter>

ProgressCancelKeyButton::ProgressCancelKeyButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(L10n::text(QStringLiteral("progress.cancel")));
}

namespace {

// The gap between the painted ⓧ and the mark, and the mark's width.
constexpr int markMargin = 3;

} // namespace

void ProgressCancelKeyButton::placeAround(const QRect &symbol)
{
    setGeometry(symbol.adjusted(-markMargin, -markMargin, markMargin, markMargin));
}

void ProgressCancelKeyButton::paintEvent(QPaintEvent *)
{
    if (!hasFocus())
        return;
    // The button shows over the row the keys act on. A selected one the list draws unemphasised
    // while the keys are here and not on the list: the mark stands out from that selection colour
    // as from the plain row's.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Inactive : QPalette::Disabled;
    QPainter painter(this);
    FocusMark::paintRing(&painter, rect(), FocusMark::colour(palette(), group, true));
}

void ProgressCancelKeyButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
