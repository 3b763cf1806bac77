/*
 * Runs the dialog that asks for a file name and hands the list to a job which reports back through
 * callbacks. OK checks the name, asks before overwriting and starts the job. Each report is queued
 * to the dialog's thread, where it updates the progress bar, shows a box or ends the run. A
 * non-null job_ marks a running list, and list_ended clears it before the dialog can close or
 * start another.
 */
#include "ui/frmlist.h"

#include <QMetaObject>

#include "messages/loader_messages.h"
#include "report/rom_list.h"
#include "rom/header_probe.h"
#include "ui/looks.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"

frmlist::frmlist(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setupUi(this);
    looks::readable_selections(this);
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

// Cancel, Esc and the close box all arrive here. During a run this only asks the job to stop; the
// dialog stays open until list_ended sees outcome.stopped.
void frmlist::reject() {
    if (job_)
        job_->stop();
    else
        QDialog::reject();
}

void frmlist::failed(const std::string& name, const platform::Status& status) {
    plain_message(this, to_qt(messages::list_not_written(name, status)));
}

void frmlist::cmdok_click() {
    if (job_) return;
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
    // Queued calls run later in this thread's event loop, so the callbacks below capture their
    // arguments by value: the references may be gone by then.
    const auto on_dialog = [this](auto work) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    };
    report::list_job::listener heard;
    heard.unreadable = [on_dialog, this](const std::string& path, const platform::Status& status) {
        on_dialog([this, path, status] { tell_unreadable(path, status); });
    };
    heard.progress = [on_dialog, this](std::size_t done, std::size_t total) {
        on_dialog([this, done, total] { show_progress(done, total); });
    };
    heard.ended = [on_dialog, this](const report::list_outcome& outcome) {
        on_dialog([this, outcome] { list_ended(outcome); });
    };
    heard.after_each_file = after_each_file;
    // Reports queued by the new job cannot run before job_ is set, because this thread must first
    // return to its event loop.
    job_ = std::make_shared<report::list_job>(name, directory_, entries_, std::move(heard));
}

// The list waits while the box is shown; Cancel may end it meanwhile.
void frmlist::tell_unreadable(const std::string& path, const platform::Status& status) {
    // list_ended may reset job_ while the box is open. The weak pointer does not prolong the job's
    // life, and lock() then yields null, so no answer is sent.
    const std::weak_ptr<report::list_job> asking = job_;
    message_box(this,
                {to_qt(loadermod::read_error_message(path, status)), QString::fromLatin1(loadermod::read_error_title)});
    if (const auto job = asking.lock()) job->answered();
}

void frmlist::list_ended(const report::list_outcome& outcome) {
    // Copied before the reset, as the messages below still need it.
    const std::string name = job_->name();
    job_.reset();
    progress->hide();
    cmdok->show();
    cmdok->setEnabled(true);
    Frame1->setEnabled(true);
    if (outcome.stopped) return QDialog::reject();
    if (outcome.untold_unreadable > 0) plain_message(this, to_qt(messages::more_unreadable(outcome.untold_unreadable)));
    if (!outcome.written) {
        txtfilename->setFocus();
        return failed(name, outcome.written);
    }
    message_box(this, {to_qt(messages::list_created(name)), QString::fromLatin1(messages::finished_caption)});
    accept();
}

void frmlist::show_progress(std::size_t done, std::size_t total) {
    // Without a job, a late report would bring back the bar that list_ended has hidden.
    if (!job_) return;
    if (!progress->isVisible()) {
        cmdok->hide();
        progress->setRange(0, static_cast<int>(total));
        progress->show();
    }
    progress->setValue(static_cast<int>(done));
}
