#include "ui/frmlist.h"

#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "messages/loader_messages.h"
#include "report/rom_list.h"
#include "rom/header_probe.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"

namespace {

// Unreadable files each get their error box up to this many; the rest are counted in one box.
constexpr int error_boxes = 5;
// A list shows its progress once it has taken this long, and updates it at most this often.
constexpr std::chrono::milliseconds progress_after{500};
constexpr std::chrono::milliseconds progress_every{50};

// A box that the worker has shown on the GUI thread, answered or not yet. Shared, so that the GUI
// side may outlive a worker that was stopped while the box was waiting.
struct box_gate {
    std::mutex guard;
    std::condition_variable_any answered_cv;
    bool answered = false;
};

}  // namespace

struct frmlist::list_outcome {
    platform::Status written;
    bool stopped = false;
    int unreadable = 0;
};

struct frmlist::list_run {
    std::string name;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_progress = started;
    // Last, so that it is stopped and joined before anything it uses goes.
    std::jthread worker;
};

frmlist::frmlist(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setupUi(this);
    connect(cmdok, &QPushButton::clicked, this, &frmlist::cmdok_click);
    connect(cmdcancel, &QPushButton::clicked, this, &frmlist::reject);
}

frmlist::~frmlist() = default;

void frmlist::show_modal(const std::string& directory, const std::vector<std::string>& entries) {
    directory_ = directory;
    entries_ = entries;
    txtfilename->setText(to_qt(report::default_list_name));
    txtfilename->setFocus();
    placement_.place(this);
    exec();
}

void frmlist::reject() {
    if (run_)
        run_->worker.request_stop();
    else
        QDialog::reject();
}

void frmlist::failed(const std::string& name, const platform::Status& status) {
    plain_message(this, to_qt(messages::list_not_written(name, status)));
}

void frmlist::cmdok_click() {
    if (run_) return;
    const std::string name = from_qt(txtfilename->text());
    if (const platform::Status valid = report::check_list_name(name); !valid) return failed(name, valid);
    if (report::list_file_exists(name)) {
        const message_request question{to_qt(messages::overwrite_question(name)),
                                       QString::fromLatin1(messages::overwrite_caption), msg_buttons::ok_cancel,
                                       msg_icon::stop, msg_result::cancel};
        if (message_box(this, question) == msg_result::cancel) return;
    }
    start_list(name);
}

void frmlist::start_list(const std::string& name) {
    Frame1->setEnabled(false);
    cmdok->setEnabled(false);
    cmdcancel->setFocus();
    run_ = std::make_unique<list_run>();
    run_->name = name;
    run_->worker = std::jthread([this, run = run_.get()](const std::stop_token& stop) {
        const list_outcome outcome = make_list(*run, stop);
        QMetaObject::invokeMethod(
            this, [this, outcome] { list_ended(outcome); }, Qt::QueuedConnection);
    });
}

// On the worker: writes the list, and hands its messages and progress to the GUI thread in the
// order one reader gives them.
frmlist::list_outcome frmlist::make_list(list_run& run, const std::stop_token& stop) {
    list_outcome outcome;
    report::rom_list_observer observer;
    observer.stop = stop;
    observer.unreadable = [&](const std::string& path, const platform::Status& status) {
        if (++outcome.unreadable > error_boxes) return;
        // The list waits while its box is shown, as it would on one thread.
        const auto gate = std::make_shared<box_gate>();
        const message_request box{to_qt(loadermod::read_error_message(path, status)),
                                  QString::fromLatin1(loadermod::read_error_title)};
        QMetaObject::invokeMethod(
            this,
            [this, gate, box] {
                message_box(this, box);
                {
                    const std::lock_guard lock(gate->guard);
                    gate->answered = true;
                }
                gate->answered_cv.notify_one();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(gate->guard);
        gate->answered_cv.wait(lock, stop, [&] { return gate->answered; });
    };
    observer.progress = [&](std::size_t done, std::size_t total) {
        if (after_each_file) after_each_file();
        const auto now = std::chrono::steady_clock::now();
        if (now - run.started < progress_after || now - run.last_progress < progress_every) return;
        run.last_progress = now;
        QMetaObject::invokeMethod(
            this, [this, done, total] { show_progress(done, total); }, Qt::QueuedConnection);
    };
    try {
        outcome.written = report::write_list_file(
            run.name, [&](const report::list_sink& sink) { report::rom_list(directory_, entries_, observer, sink); });
    } catch (const report::list_stopped&) {
        outcome.stopped = true;
    } catch (...) {
        outcome.written = platform::Status::from_exception(std::current_exception());
    }
    return outcome;
}

void frmlist::list_ended(const list_outcome& outcome) {
    const std::string name = run_->name;
    run_.reset();
    progress->hide();
    cmdok->show();
    cmdok->setEnabled(true);
    Frame1->setEnabled(true);
    if (outcome.stopped) return QDialog::reject();
    if (outcome.unreadable > error_boxes)
        plain_message(this,
                      to_qt(messages::more_unreadable(static_cast<std::size_t>(outcome.unreadable - error_boxes))));
    if (!outcome.written) {
        txtfilename->setFocus();
        return failed(name, outcome.written);
    }
    message_box(this, {to_qt(messages::list_created(name)), QString::fromLatin1(messages::finished_caption)});
    accept();
}

void frmlist::show_progress(std::size_t done, std::size_t total) {
    if (!run_) return;
    if (!progress->isVisible()) {
        cmdok->hide();
        progress->setRange(0, static_cast<int>(total));
        progress->show();
    }
    progress->setValue(static_cast<int>(done));
}
