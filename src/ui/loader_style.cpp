#include "ui/loader_style.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

// Fusion tints a frame's inside with black at an opacity of a few percent; its edges are far
// more opaque.
constexpr int faint_alpha = 40;

bool has_flat_face(const QWidget* widget) { return widget && widget->property("flatFace").toBool(); }

// A flat face in colour with a thin dark edge, pressed a shade darker.
void draw_flat_face(QPainter* painter, const QRect& rect, QColor colour, bool pressed) {
    painter->save();
    painter->setPen(QColor(0, 0, 0, 110));
    painter->setBrush(pressed ? colour.darker(115) : colour);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// The current entry of a focused list, selected or not, is outlined in the list's text colour,
// which stands out against its ground as its text does; a tint of the selection colour would
// not show on the lists' cyan.
constexpr int current_entry_outline = 2;

void draw_current_entry(QPainter* painter, const QStyleOption* option) {
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(option->palette.color(QPalette::Text));
    const QRect r = option->rect;
    const int w = current_entry_outline;
    painter->drawRect(r.x(), r.y(), r.width(), w);
    painter->drawRect(r.x(), r.bottom() + 1 - w, r.width(), w);
    painter->drawRect(r.x(), r.y(), w, r.height());
    painter->drawRect(r.right() + 1 - w, r.y(), w, r.height());
    painter->restore();
}

// The focus ring: two pixels of black outside the control with one of white inside them, which
// show against the teal of the windows and the white of the boxes alike.
constexpr int focus_ring_width = 3;

}  // namespace

loader_style::loader_style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void loader_style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element == PE_FrameGroupBox) {
        // Fusion's frame without its faint tint: what it paints nearly transparent is left out.
        QImage frame(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        {
            QPainter frame_painter(&frame);
            frame_painter.translate(-option->rect.topLeft());
            QProxyStyle::drawPrimitive(element, option, &frame_painter, widget);
        }
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                if (qAlpha(line[x]) < faint_alpha) line[x] = 0;
        }
        painter->drawImage(option->rect.topLeft(), frame);
        return;
    }
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractItemView*>(widget)) {
        draw_current_entry(painter, option);
        return;
    }
    if (element == PE_PanelButtonCommand && has_flat_face(widget)) {
        draw_flat_face(painter, option->rect, option->palette.color(QPalette::Button), option->state & State_Sunken);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void loader_style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
    if (control == CC_ComboBox && has_flat_face(widget)) {
        draw_flat_face(painter, option->rect, option->palette.color(QPalette::Window), false);
        QStyleOption arrow = *option;
        arrow.rect = subControlRect(control, option, SC_ComboBoxArrow, widget);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void loader_style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element != CE_FocusFrame) return QProxyStyle::drawControl(element, option, painter, widget);
    painter->save();
    painter->setPen(Qt::NoPen);
    const QRect outer = option->rect;
    painter->setBrush(Qt::black);
    painter->drawRect(outer);
    painter->setBrush(Qt::white);
    // The frame's mask keeps the control itself unpainted.
    painter->drawRect(outer.adjusted(2, 2, -2, -2));
    painter->restore();
}

int loader_style::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) return focus_ring_width;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
