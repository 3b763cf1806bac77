#include "ui/looks.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace looks {

QFont sansserif(qreal points, bool bold, bool italic) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void installfontsubstitution() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

namespace {

void setrole(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace

void background(QWidget* widget, const QColor& colour) {
    setrole(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}

void base(QWidget* widget, const QColor& colour) { setrole(widget, QPalette::Base, colour); }

void textcolour(QWidget* widget, const QColor& colour) {
    setrole(widget, QPalette::WindowText, colour);
    setrole(widget, QPalette::Text, colour);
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
