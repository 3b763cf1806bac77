#pragma once

#include <QProxyStyle>

// The loader's style: Fusion, with the colours the windows are designed in kept as they are.
// Fusion tints the inside of a frame and draws button and list faces as gradients of their
// colour; here a frame's inside is the window's own colour, and a control whose form sets the
// "flatFace" property shows its face flat in its colour (Window for a list box, Button for a
// button), as designed. The control that has the keyboard focus wears a ring around it (a focus
// frame, see looks::install_style) that stands out against the teal and against white.
class loader_style : public QProxyStyle {
    Q_OBJECT
   public:
    loader_style();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
