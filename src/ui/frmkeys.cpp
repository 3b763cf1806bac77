#include "ui/frmkeys.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "texts/infotexts.h"
#include "ui/qtext.h"

frmkeys::frmkeys(QWidget* parent) : infodialog(QPoint(191, 130), parent) {
    setObjectName(QStringLiteral("frmkeys"));
    setWindowTitle(QStringLiteral("KEYS"));
    setFixedSize(259, 293);
    auto* frame = looks::named(new QGroupBox(this), "Frame1", QRect(0, 0, 257, 289));
    labkeys = looks::named(new QLabel(frame), "labkeys", QRect(24, 16, 209, 233));
    labkeys->setFrameStyle(QFrame::Box | QFrame::Plain);
    labkeys->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labkeys->setFont(looks::sansserif(9.75, true));
    looks::background(labkeys, looks::cyan);
    cmdok = looks::named(new QPushButton(QStringLiteral("OK"), frame), "cmdok", QRect(96, 256, 65, 25));
    cmdok->setAutoDefault(true);  // Enter presses it while it has the focus
    cmdok->setFont(QFont());
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmkeys::fillwindow() {
    labkeys->setText(withlinebreaks(texts::keychart()));
    cmdok->setFocus();
}
