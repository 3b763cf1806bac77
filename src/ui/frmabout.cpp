#include "ui/frmabout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "texts/infotexts.h"
#include "ui/qtext.h"

frmabout::frmabout(QWidget* parent) : infodialog(QPoint(326, 144), parent) {
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(279, 318);
    auto* frame = looks::named(new QGroupBox(this), "Frame1", QRect(4, 0, 269, 281));
    looks::background(frame, Qt::black);
    Image1 = looks::named(new QLabel(frame), "Image1", QRect(16, 12, 237, 154));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about.png")));
    lababout = looks::named(new QLabel(frame), "lababout", QRect(24, 176, 225, 97));
    lababout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lababout->setFont(looks::sansserif(9.75, true));
    looks::background(lababout, Qt::black);
    looks::textcolour(lababout, Qt::white);
    cmdok = looks::named(new QPushButton(QStringLiteral("OK"), this), "cmdok", QRect(40, 288, 201, 25));
    cmdok->setAutoDefault(true);  // Enter presses it while it has the focus
    cmdok->setFont(QFont());
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmabout::fillwindow() {
    lababout->setText(withlinebreaks(texts::about()));
    cmdok->setFocus();
}
