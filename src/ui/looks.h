#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// The loader's look: its colours, its one font face, and where its windows stand.
namespace looks {

inline const QColor teal{0, 128, 128};
inline const QColor cyan{0, 255, 255};
inline const QColor red{255, 0, 0};
inline const QColor lightteal{0, 192, 192};

// "MS Sans Serif" at the given size in points, which the application substitutes by a face
// with close widths.
QFont sansserif(qreal points = 8.25, bool bold = false, bool italic = false);
void installfontsubstitution();

// Gives a control its name (the one the code and tests know it by) and its place.
template <typename Widget>
Widget* named(Widget* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// Fills a widget's background (its window role) or, for lists and text boxes, its base.
void background(QWidget* widget, const QColor& colour);
void base(QWidget* widget, const QColor& colour);
void textcolour(QWidget* widget, const QColor& colour);

// A window's place on the screen: centred at its first showing, at its design position later.
class placement {
public:
    explicit placement(QPoint designposition = {}) : design_(designposition) {}
    // Centres the window every time (the list dialog does so).
    static placement alwayscentred();
    void place(QWidget* window);

private:
    QPoint design_;
    bool centreevery_ = false;
    bool shown_ = false;
};

void centreform(QWidget* window);

}  // namespace looks
