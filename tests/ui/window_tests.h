#pragma once

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/file_list_box.h"
#include "ui/frmmain.h"
#include "ui/looks.h"
#include "ui/message_box.h"
#include "ui/screen_reader.h"

namespace window_tests {

// A window's control, found by the object name its form gives it, as a person finds it by sight.
template <typename Control = QWidget>
Control* control(const QObject* window, const char* name) {
    auto* found = window->findChild<Control*>(QLatin1StringView(name));
    if (!found) qFatal("%s has no control %s", qPrintable(window->objectName()), name);
    return found;
}

// The main window with the controls the tests work, each found by its object name.
class main_view : public frmmain {
   public:
    main_view(const std::string& loader_dir, platform::drive_table drives) : frmmain(loader_dir, std::move(drives)) {}

    file_list_box* const File1 = control<file_list_box>(this, "File1");
    QLineEdit* const txtgamesloc = control<QLineEdit>(this, "txtgamesloc");
    QLineEdit* const txtyakroloc = control<QLineEdit>(this, "txtyakroloc");
    QLineEdit* const txtextra = control<QLineEdit>(this, "txtextra");
    QLineEdit* const txtsram = control<QLineEdit>(this, "txtsram");
    QLineEdit* const txtpatch1 = control<QLineEdit>(this, "txtpatch1");
    QLineEdit* const txtpar2 = control<QLineEdit>(this, "txtpar2");
    const std::array<QPushButton*, 2> cmdloc{control<QPushButton>(this, "cmdloc0"),
                                             control<QPushButton>(this, "cmdloc1")};
    QPushButton* const cmdstart = control<QPushButton>(this, "cmdstart");
    QPushButton* const cmdlist = control<QPushButton>(this, "cmdlist");
    QPushButton* const cmdexit = control<QPushButton>(this, "cmdexit");
    QComboBox* const comopt = control<QComboBox>(this, "comopt");
    QScrollBar* const HScroll1 = control<QScrollBar>(this, "HScroll1");
    QLabel* const labfrate = control<QLabel>(this, "labfrate");
    QCheckBox* const chkint = control<QCheckBox>(this, "chkint");
    QCheckBox* const chkapu = control<QCheckBox>(this, "chkapu");
    QCheckBox* const chkapu2 = control<QCheckBox>(this, "chkapu2");
    QCheckBox* const chkefrate = control<QCheckBox>(this, "chkefrate");
    QButtonGroup* const optmode = control<QButtonGroup>(this, "optmode");
    QButtonGroup* const optjoy = control<QButtonGroup>(this, "optjoy");
    QButtonGroup* const optromt = control<QButtonGroup>(this, "optromt");
    QButtonGroup* const optsg = control<QButtonGroup>(this, "optsg");
    QLabel* const labtitle = control<QLabel>(this, "labtitle");
    QLabel* const labtype = control<QLabel>(this, "labtype");
    QLabel* const labsize = control<QLabel>(this, "labsize");
    QLabel* const labssize = control<QLabel>(this, "labssize");
    QLabel* const labram = control<QLabel>(this, "labram");
    QLabel* const labwarn = control<QLabel>(this, "labwarn");
    QGroupBox* const Frame1 = control<QGroupBox>(this, "Frame1");
    QGroupBox* const Frame2 = control<QGroupBox>(this, "Frame2");
    QGroupBox* const Frame3 = control<QGroupBox>(this, "Frame3");
};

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
    install_screen_reader_focus();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace window_tests
