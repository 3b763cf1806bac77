#include "ui/frmlist.h"

#include <QApplication>
#include <QElapsedTimer>

#include "report/rom_list.h"
#include "rom/header_probe.h"
#include "texts/messages.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"

namespace {

// Unreadable files each get their error box up to this many; the rest are counted in one box.
constexpr int error_boxes = 5;

}  // namespace

frmlist::frmlist(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setupUi(this);
    connect(cmdok, &QPushButton::clicked, this, &frmlist::cmdok_click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmlist::show_modal(const std::string& directory, const std::vector<std::string>& entries) {
    directory_ = directory;
    entries_ = entries;
    txtfilename->setText(to_qt(report::default_list_name));
    txtfilename->setFocus();
    placement_.place(this);
    exec();
}

void frmlist::cmdok_click() {
    const std::string name = from_qt(txtfilename->text());
    const auto failed = [&](const platform::Status& status) {
        plain_message(this, to_qt(texts::list_not_written(name, status)));
    };
    if (const platform::Status valid = report::check_list_name(name); !valid) return failed(valid);
    if (report::list_file_exists(name)) {
        const message_request question{to_qt(texts::overwrite_question(name)),
                                       QString::fromLatin1(texts::overwrite_caption), msg_buttons::ok_cancel,
                                       msg_icon::stop, msg_result::cancel};
        if (message_box(this, question) == msg_result::cancel) return;
    }
    const platform::Status written =
        report::write_list_file(name, [this](const report::list_sink& sink) { make_list(sink); });
    if (!written) return failed(written);
    message_box(this, {to_qt(texts::list_created(name)), QString::fromLatin1(texts::finished_caption)});
    accept();
}

void frmlist::make_list(const report::list_sink& sink) {
    int unreadable = 0;
    report::rom_list_observer observer;
    observer.unreadable = [&](const std::string& path, const platform::Status& status) {
        if (++unreadable <= error_boxes)
            message_box(this, {to_qt(loadermod::read_error_message(path, status)),
                               QString::fromLatin1(loadermod::read_error_title)});
    };
    QElapsedTimer clock;
    clock.start();
    qint64 last_paint = 0;
    observer.progress = [&](std::size_t done, std::size_t total) {
        // Long lists show how far they are and keep the windows painted.
        if (clock.elapsed() < 500 || clock.elapsed() - last_paint < 50) return;
        last_paint = clock.elapsed();
        show_progress(done, total);
    };
    report::rom_list(directory_, entries_, observer, sink);
    progress->hide();
    cmdok->show();
    cmdcancel->show();
    setEnabled(true);
    if (unreadable > error_boxes)
        plain_message(this, to_qt(texts::more_unreadable(static_cast<std::size_t>(unreadable - error_boxes))));
}

void frmlist::show_progress(std::size_t done, std::size_t total) {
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
