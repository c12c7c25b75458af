#pragma once

#include <QLabel>

// A one-line label that fits any width: text that does not fit loses its tail ("…"). Its
// text() stays the whole text, and the whole text is its tool tip when it is cut.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
