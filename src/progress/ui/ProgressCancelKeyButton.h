#pragma once

#include <QAbstractButton>

// The keyboard's way to the ⓧ a running operation's row paints: a button over that ⓧ that Tab
// reaches from the list, draws the focus mark while it has the keys, and is pressed by Space or
// Return. The row still paints the ⓧ and takes its clicks: the pointer passes through this button.
class ProgressCancelKeyButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ProgressCancelKeyButton(QWidget *parent);

    // Places the button around the painted ⓧ at symbol, with room for its mark outside the ⓧ.
    void placeAround(const QRect &symbol);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
