#include "ui/looks.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace looks {

QFont sansserif() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

void installfontsubstitution() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

void pointsize(QWidget* widget, qreal points) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    widget->setFont(font);
}

placement placement::alwayscentred() {
    placement p;
    p.centreevery_ = true;
    return p;
}

void placement::place(QWidget* window) {
    if (!shown_ || centreevery_) centreform(window);
    else window->move(design_);
    shown_ = true;
}

void centreform(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

}  // namespace looks
