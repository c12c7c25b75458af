#include "progress/ui/ProgressDetailsView.h"

#include "platform/ui/FocusMark.h"

#include <QPainter>

ProgressDetailsView::ProgressDetailsView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // The text scrolls by moving the drawn pixels, the mark with them (Page Down moves them
    // without passing scrollContentsBy): the mark is drawn anew on every scroll.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0 && hasFocus())
            viewport()->update();
    });
}

void ProgressDetailsView::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    FocusMark::paintFrame(&painter, viewport()->rect(), FocusMark::colour(palette(), QPalette::Active, false));
}

void ProgressDetailsView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void ProgressDetailsView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void ProgressDetailsView::scrollContentsBy(int dx, int dy)
{
    QPlainTextEdit::scrollContentsBy(dx, dy);
    if (hasFocus())
        viewport()->update();
}
