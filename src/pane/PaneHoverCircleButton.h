#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

// A borderless symbol button that fills a circle behind its symbol while the pointer is over it:
// a pill's close button and the header's add-tab button.
class PaneHoverCircleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PaneHoverCircleButton(QWidget *parent = nullptr);

    // The symbol (a SymbolIcon name) and its point size.
    void setSymbol(const QString &name, int pointSize);
    const QString &symbol() const { return m_symbol; }
    // The fill while hovered: the separator ink at this opacity.
    void setHoverFillAlpha(qreal alpha);
    void setSymbolVerticalOffset(qreal offset);
    // How the symbol is tinted; resolved against the button's palette when it paints.
    void setContentTint(std::function<QColor(const QPalette &)> tint);

    bool isPointerInside() const { return m_pointerInside; }
    // Also used by the owner to drop a hover the button can no longer see (scrolling, hiding).
    void setPointerInside(bool inside);
    // The circle's fill now (transparent when not hovered).
    QColor circleFill() const;

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_symbol;
    int m_symbolSize = 12;
    qreal m_hoverFillAlpha = 0.24;
    qreal m_symbolVerticalOffset = 0;
    std::function<QColor(const QPalette &)> m_tint;
    bool m_pointerInside = false;
};
