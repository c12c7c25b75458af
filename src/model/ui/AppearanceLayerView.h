#pragma once

#include "model/DynamicColor.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

// A view whose "layer" colours follow the appearance. A layer keeps fixed colour values (what
// it paints), so the view re-resolves its dynamic colours into the layer whenever the palette
// changes and whenever it is moved into or out of a window. The view is not layer-backed by
// itself; its owner turns the layer on with setWantsLayer.
class AppearanceLayerView : public QWidget
{
    Q_OBJECT
public:
    explicit AppearanceLayerView(QWidget *parent = nullptr);

    // Dynamic colours; none at creation. Setting one changes nothing on screen until
    // updateAppearanceColors runs.
    std::optional<DynamicColor> appearanceBackgroundColor;
    std::optional<DynamicColor> appearanceBorderColor;
    // Runs after the colours have been re-resolved.
    std::function<void()> onAppearanceChanged;

    void setWantsLayer(bool wants);
    bool hasLayer() const { return m_hasLayer; }
    std::optional<QColor> layerBackgroundColor() const { return m_layerBackground; }
    std::optional<QColor> layerBorderColor() const { return m_layerBorder; }
    void setLayerBorderWidth(double width);

    // Resolves the set colours into the layer (when there is one), runs the callback and
    // schedules a repaint. Owners call it after they change a colour.
    void updateAppearanceColors();

    // color resolved for view's palette in effect.
    static QColor resolvedColor(const QWidget &view, const DynamicColor &color);

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasLayer = false;
    std::optional<QColor> m_layerBackground;
    std::optional<QColor> m_layerBorder;
    double m_layerBorderWidth = 0;
};
