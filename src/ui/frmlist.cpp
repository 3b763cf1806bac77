#include "ui/frmlist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "report/romlist.h"
#include "rom/headerprobe.h"
#include "ui/messagebox.h"
#include "ui/qtext.h"

namespace {

// Unreadable files each get their error box up to this many; the rest are counted in one box.
constexpr int errorboxes = 5;

}  // namespace

frmlist::frmlist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmlist"));
    setWindowTitle(QStringLiteral("SNES Listing"));
    resize(225, 119);
    looks::background(this, looks::teal);

    auto* frame = looks::named(new QGroupBox(this), "Frame1", QRect(7, 6, 213, 79));
    auto* label = looks::named(new QLabel(QStringLiteral("ENTER FILE NAME"), frame), "Label1", QRect(6, 16, 135, 19));
    label->setFont(looks::sansserif(8.25, true));
    txtfilename = looks::named(new QLineEdit(frame), "txtfilename", QRect(6, 36, 202, 28));
    txtfilename->setFont(looks::sansserif(12));

    cmdok = looks::named(new QPushButton(QStringLiteral("OK"), this), "cmdok", QRect(20, 92, 74, 22));
    cmdok->setDefault(true);
    cmdcancel = looks::named(new QPushButton(QStringLiteral("Cancel"), this), "cmdcancel", QRect(128, 92, 74, 22));
    cmdcancel->setAutoDefault(false);
    progress = looks::named(new QProgressBar(this), "progress", QRect(7, 92, 213, 22));
    progress->hide();

    setTabOrder(txtfilename, cmdok);
    setTabOrder(cmdok, cmdcancel);
    connect(cmdok, &QPushButton::clicked, this, &frmlist::cmdok_click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmlist::showmodal(const std::string& directory, const std::vector<std::string>& entries) {
    directory_ = directory;
    entries_ = entries;
    txtfilename->setText(QStringLiteral("sneslist.txt"));
    txtfilename->setFocus();
    placement_.place(this);
    exec();
}

void frmlist::cmdok_click() {
    const std::string name = fromqt(txtfilename->text());
    const auto failed = [&](const platform::Status& status) {
        plainmessage(this, toqt("The list file " + name + " could not be written:\r\n" + status.reason));
    };
    if (const platform::Status valid = report::checklistname(name); !valid) return failed(valid);
    if (report::listfileexists(name)) {
        const messagerequest question{toqt(name + " already exists !\r\nDo you wish to overwrite ?"), QStringLiteral("DECIDE NOW"),
                                      msgbuttons::okcancel, msgicon::stop, msgresult::cancel};
        if (messagebox(this, question) == msgresult::cancel) return;
    }
    if (const platform::Status written = report::writelistfile(name, makelist()); !written) return failed(written);
    messagebox(this, {toqt(name + " created"), QStringLiteral("FINISHED")});
    accept();
}

std::string frmlist::makelist() {
    int unreadable = 0;
    report::romlistobserver observer;
    observer.unreadable = [&](const std::string& path, const platform::Status& status) {
        if (++unreadable <= errorboxes)
            messagebox(this, {toqt(loadermod::readerrormessage(path, status)), QString::fromLatin1(loadermod::readerrortitle)});
    };
    QElapsedTimer clock;
    clock.start();
    qint64 lastpaint = 0;
    observer.progress = [&](std::size_t done, std::size_t total) {
        // Long lists show how far they are and keep the windows painted.
        if (clock.elapsed() < 500 || clock.elapsed() - lastpaint < 50) return;
        lastpaint = clock.elapsed();
        showprogress(done, total);
    };
    const std::string list = report::romlist(directory_, entries_, observer);
    progress->hide();
    cmdok->show();
    cmdcancel->show();
    setEnabled(true);
    if (unreadable > errorboxes)
        plainmessage(this, toqt(std::to_string(unreadable - errorboxes) + " more files could not be read and were left out of the list."));
    return list;
}

void frmlist::showprogress(std::size_t done, std::size_t total) {
    if (!progress->isVisible()) {
        cmdok->hide();
        cmdcancel->hide();
        setEnabled(false);
        progress->setRange(0, static_cast<int>(total));
        progress->show();
    }
    progress->setValue(static_cast<int>(done));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
