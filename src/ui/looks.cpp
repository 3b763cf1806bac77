/*
 * Sets the application-wide look through Qt's style, font substitution and palettes, and positions
 * windows on the screen. A focus watcher installed with the style moves one focus frame from
 * control to control, while loader_style draws and sizes that frame. Window positions go through
 * placement::place, which needs the window at its design size on the first call; centring may then
 * run a second time, once the real frame size is known.
 */
#include "ui/looks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "text/contrast.h"
#include "ui/loader_style.h"

namespace looks {

QIcon window_icon() {
    QImageReader reader(QStringLiteral(":/yakroload.png"), "PNG");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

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
        // A null widget hides the frame, so the ring goes when focus leaves the application or
        // lands on a control that takes none.
        frame_->setWidget(now && now->focusPolicy() != Qt::NoFocus ? now : nullptr);
    }

    // Reads null once the frame has been destroyed with a window, which makes follow create a new
    // one.
    QPointer<QFocusFrame> frame_;
};

}  // namespace

void install_style() {
    QApplication::setStyle(new loader_style);
    new focus_ring(qApp);
}

namespace {

text::rgb rgb_of(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

QColor colour_of(text::rgb rgb) { return {rgb.red, rgb.green, rgb.blue}; }

void readable_selection(QWidget* control) {
    QPalette palette = control->palette();
    // Each group can have its own colours, so each pair is checked separately; the Disabled group
    // stays as it was.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const text::colour_pair shown =
            text::readable_selection({rgb_of(palette.color(group, QPalette::Highlight)),
                                      rgb_of(palette.color(group, QPalette::HighlightedText))});
        palette.setColor(group, QPalette::Highlight, colour_of(shown.ground));
        palette.setColor(group, QPalette::HighlightedText, colour_of(shown.text));
    }
    control->setPalette(palette);
}

bool has_selection(const QWidget* control) {
    return qobject_cast<const QAbstractItemView*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QLineEdit*>(control);
}

}  // namespace

void readable_selections(QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>())
        if (has_selection(control)) readable_selection(control);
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
    // A placement built with QPoint(228, 158) is centred on its first call and moved to (228, 158)
    // from the second on.
    if (!shown_ || centre_every_)
        centreform(window);
    else
        window->move(design_);
    shown_ = true;
}

namespace {

// Places the outer window, frame included, in the middle of the screen's available area.
void centre_outer(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->frameGeometry().size();
    // The area's origin is added so that panels at the left or top are respected: with y 30,
    // height 1050 and an outer height of 600, the window lands at 30 + 225 = 255.
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

// The window system tells a window's frame only once the window is shown: the window is centred
// again then, by its outer size.
class recentre_when_framed : public QObject {
   public:
    explicit recentre_when_framed(QWidget* window) : QObject(window), window_(window) {
        // Forces the native window into being, since windowHandle() may be null before that.
        window->winId();
        window->windowHandle()->installEventFilter(this);
    }

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            // Equal sizes mean that no frame is reported, so the first centring stands.
            if (window_->frameGeometry().size() != window_->size()) centre_outer(window_);
            // Works once, so later exposures do not undo a move by the user; deletion is deferred
            // because this object's filter is still running.
            deleteLater();
        }
        return false;
    }

   private:
    QWidget* window_;
};

}  // namespace

void centreform(QWidget* window) {
    centre_outer(window);
    // A visible window already reports its frame, so one centring is enough for it.
    if (!window->isVisible()) new recentre_when_framed(window);
}

}  // namespace looks
