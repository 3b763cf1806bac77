#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "ui/looks.h"
#include "ui/message_box.h"

namespace window_tests {

// Answers the loader's message boxes in place of a person and keeps what they said.
class message_log {
   public:
    message_log() {
        set_message_handler([this](QWidget*, const message_request& request) {
            shown.push_back(request);
            if (answers.empty()) return msg_result::ok;
            const msg_result answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~message_log() { set_message_handler({}); }
    message_log(const message_log&) = delete;
    message_log& operator=(const message_log&) = delete;

    QStringList prompts() const {
        QStringList list;
        for (const auto& request : shown) list << request.prompt;
        return list;
    }

    std::vector<message_request> shown;
    std::deque<msg_result> answers;
};

// Runs action on the next modal dialog once it is showing; the action closes it. A check that
// fails inside the action returns from it early: the dialog is then closed here, so that the
// test ends with its failure instead of waiting in the dialog's event loop for ever.
template <typename Dialog = QDialog>
void on_modal(std::function<void(Dialog*)> action) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
        if (QTest::currentTestFailed() && dialog->isVisible()) dialog->done(QDialog::Rejected);
    });
    poll->start(5);
}

// The main of a window test: the application as the loader sets it up, then the test's slots.
template <typename Test>
int run_tests(int argc, char** argv) {
    QApplication app(argc, argv);
    looks::install_style();
    looks::install_font_substitution();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace window_tests
