#pragma once

#include <QPushButton>

// The small support button of the window's title area: a heart and a short title in the
// secondary text colour; while the pointer is over it, a red filled heart and a white title on
// a rounded dark backdrop. A hidden button is never hovered.
class SidebarSupportButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SidebarSupportButton(const QString &title, QWidget *parent = nullptr);

    bool isPointerInside() const { return m_pointerInside; }
    // Tint, symbol and title for the current hover state.
    void updateAppearance();
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pointerInside = false;
    bool m_updatingAppearance = false;
};
