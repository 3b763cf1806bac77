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
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(4, 0, 269, 281);
    looks::background(frame, Qt::black);
    Image1 = new QLabel(frame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 12, 237, 154);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about.png")));
    lababout = new QLabel(frame);
    lababout->setObjectName(QStringLiteral("lababout"));
    lababout->setGeometry(24, 176, 225, 97);
    lababout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lababout->setFont(looks::sansserif(9.75, true));
    looks::background(lababout, Qt::black);
    looks::textcolour(lababout, Qt::white);
    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdok->setGeometry(40, 288, 201, 25);
    cmdok->setAutoDefault(true);  // Enter presses it while it has the focus
    cmdok->setFont(QFont());
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmabout::fillwindow() {
    lababout->setText(withlinebreaks(texts::about()));
    cmdok->setFocus();
}
