#pragma once

#include <QWidget>
#include <functional>

// A view that calls back when its palette changes (light to dark and back, or a new palette), so
// its owner can recolour what keeps resolved colours.
class TabAppearanceObservingView : public QWidget
{
    Q_OBJECT
public:
    explicit TabAppearanceObservingView(QWidget *parent = nullptr);

    std::function<void()> onEffectiveAppearanceChanged;

protected:
    void changeEvent(QEvent *event) override;
};
