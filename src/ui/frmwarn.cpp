#include "ui/frmwarn.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/qtext.h"

frmWarn::frmWarn(sharedvariables& shared, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shared_(shared) {
    setObjectName(QStringLiteral("frmWarn"));
    setWindowTitle(QStringLiteral("Warning"));
    setFixedSize(191, 151);
    looks::background(this, looks::teal);
    setFont(looks::sansserif());

    auto* frame = looks::named(new QGroupBox(this), "Frame1", QRect(0, 0, 189, 117));

    labwarn = looks::named(new QLabel(frame), "labwarn", QRect(8, 16, 173, 73));
    labwarn->setFrameStyle(QFrame::Box | QFrame::Plain);
    labwarn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labwarn->setWordWrap(true);

    chkwarn = looks::named(new QCheckBox(QStringLiteral(" Don't Display Warning Again"), frame), "chkwarn", QRect(8, 92, 173, 21));

    cmdok = looks::named(new QPushButton(QStringLiteral("OK"), this), "cmdok", QRect(52, 124, 89, 25));
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, &frmWarn::cmdok_click);
}

void frmWarn::showmodal() {
    labwarn->setText(withlinebreaks(shared_.warntext));
    chkwarn->setChecked(false);
    placement_.place(this);
    exec();
}

void frmWarn::cmdok_click() {
    shared_.nowarn = chkwarn->checkState() != Qt::Unchecked;
    accept();
}
