#pragma once

#include <QPlainTextEdit>

// The details of the selected result in the progress popover: read-only text that Tab reaches so
// that its lines can be scrolled by keys. While it holds the keys it draws the program's focus
// mark around its text, as every other stop of the popover does; the style draws none for it.
class ProgressDetailsView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ProgressDetailsView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The text scrolls by moving the drawn pixels, the mark with them: the mark is drawn anew.
    void scrollContentsBy(int dx, int dy) override;
};
