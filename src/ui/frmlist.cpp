#include "ui/frmlist.h"

#include <QApplication>
#include <QElapsedTimer>

#include "report/romlist.h"
#include "rom/headerprobe.h"
#include "texts/messages.h"
#include "ui/messagebox.h"
#include "ui/qtext.h"

namespace {

// Unreadable files each get their error box up to this many; the rest are counted in one box.
constexpr int errorboxes = 5;

}  // namespace

frmlist::frmlist(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    connect(cmdok, &QPushButton::clicked, this, &frmlist::cmdok_click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmlist::showmodal(const std::string& directory, const std::vector<std::string>& entries) {
    directory_ = directory;
    entries_ = entries;
    txtfilename->setText(toqt(report::defaultlistname));
    txtfilename->setFocus();
    placement_.place(this);
    exec();
}

void frmlist::cmdok_click() {
    const std::string name = fromqt(txtfilename->text());
    const auto failed = [&](const platform::Status& status) { plainmessage(this, toqt(texts::listnotwritten(name, status))); };
    if (const platform::Status valid = report::checklistname(name); !valid) return failed(valid);
    if (report::listfileexists(name)) {
        const messagerequest question{toqt(texts::overwritequestion(name)), QString::fromLatin1(texts::overwritecaption),
                                      msgbuttons::okcancel, msgicon::stop, msgresult::cancel};
        if (messagebox(this, question) == msgresult::cancel) return;
    }
    if (const platform::Status written = report::writelistfile(name, makelist()); !written) return failed(written);
    messagebox(this, {toqt(texts::listcreated(name)), QString::fromLatin1(texts::finishedcaption)});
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
        plainmessage(this, toqt(texts::moreunreadable(static_cast<std::size_t>(unreadable - errorboxes))));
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
