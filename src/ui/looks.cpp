#include "ui/looks.h"

#include <QApplication>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "ui/loader_style.h"

namespace looks {

QFont sans_serif() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

namespace {

// Keeps one focus frame on whatever control has the keyboard focus, in every window.
class focus_ring : public QObject {
   public:
    explicit focus_ring(QObject* parent) : QObject(parent) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }

   private:
    void follow(QWidget* now) {
        // The frame lives beside its control, so it goes with the control's window.
        if (!frame_) frame_ = new QFocusFrame;
        frame_->setWidget(now && now->focusPolicy() != Qt::NoFocus ? now : nullptr);
    }

    QPointer<QFocusFrame> frame_;
};

}  // namespace

void install_style() {
    QApplication::setStyle(new loader_style);
    new focus_ring(qApp);
}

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
