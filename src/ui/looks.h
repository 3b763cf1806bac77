#pragma once

#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

// The loader's look beyond its forms: its one font face, and where its windows stand.
namespace looks {

// "MS Sans Serif" at 8.25 points, the windows' font, which the application substitutes by a face
// with close widths.
QFont sans_serif();
void install_font_substitution();

// The loader's icon. Its format is named, so that reading it needs none of the image format
// plugins, which telling a format from the bytes would load one by one at start-up.
QIcon window_icon();

// Gives the application the loader's style (Fusion with the designed colours kept) and a ring
// around the control that has the keyboard focus.
void install_style();

// Gives every list, drop-down and text box of a window a selection in the user's own colours
// where they read at full contrast, and otherwise in a readable shade of them.
void readable_selections(QWidget* window);

// Sets the size of a control's font in points, keeping its face and style. The forms hold whole
// points only; the loader's captions also use 9.75 and 13.5 points (13 and 18 pixels).
void point_size(QWidget* widget, qreal points);

// A window's place on the screen: centred at its first showing, at its design position later;
// its size is the design size at every showing.
class placement {
   public:
    explicit placement(QPoint design_position = {}) : design_(design_position) {}
    // Centres the window every time (the list dialog does so).
    static placement always_centred();
    void place(QWidget* window);

   private:
    QPoint design_;
    QSize design_size_;
    bool centre_every_ = false;
    bool shown_ = false;
};

void centreform(QWidget* window);

}  // namespace looks
