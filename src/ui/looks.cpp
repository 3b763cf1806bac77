#include "ui/looks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/loader_style.h"

namespace looks {

QFont sans_serif() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

void install_style() { QApplication::setStyle(new loader_style); }

void install_font_substitution() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

void point_size(QWidget* widget, qreal points) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    widget->setFont(font);
}

placement placement::always_centred() {
    placement p;
    p.centre_every_ = true;
    return p;
}

void placement::place(QWidget* window) {
    // Each opening starts from the design size, whatever the user made of the last one.
    if (!shown_)
        design_size_ = window->size();
    else
        window->resize(design_size_);
    if (!shown_ || centre_every_)
        centreform(window);
    else
        window->move(design_);
    shown_ = true;
}

void centreform(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

}  // namespace looks
