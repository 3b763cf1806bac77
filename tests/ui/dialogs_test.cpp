/*
 * Runs the list, key chart and about dialogs as a user would and checks the files, messages and
 * window state they leave behind. The list tests build a list_place, which moves the process into
 * a temporary directory so that relative list names land there. A callback registered with
 * on_modal presses the dialog's buttons while show_modal is running, so it has to be registered
 * before show_modal is called. The message_log gathers the messages shown meanwhile and holds the
 * answers set in advance for the questions.
 */
#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <semaphore>

#include "rom/games_list.h"
#include "support/fixtures.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/looks.h"
#include "window_tests.h"

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;
using window_tests::control;

namespace {

// The games directory of the tests, with the list file's directory as the current one.
struct list_place {
    fixtures::temp_dir dir;
    // Initialised before the constructor's body changes the directory, so it holds the one the
    // process came from.
    std::filesystem::path previous = std::filesystem::current_path();
    list_place() {
        std::filesystem::create_directories(dir / "games");
        rom_image{.title = "FIRST GAME"}.writeto(dir / "games/first.smc");
        // The header at 0x7FC0 leaves 0x40 bytes up to the end at 0x8000, so the image is just
        // large enough to hold it.
        rom_image{.size = 0x8000, .header_offset = 0x7FC0, .title = "SECOND GAME"}.writeto(dir / "games/second.sfc");
        // This file tells the two filters apart: it belongs in the list of all files and not in
        // that of the SNES patterns.
        write_file(dir / "games/notes.txt", "not a rom at all");
        std::filesystem::current_path(dir.path());
    }
    // The body of the destructor runs before the members are destroyed, so the process has left
    // the temporary directory by the time dir goes.
    ~list_place() { std::filesystem::current_path(previous); }
    std::vector<std::string> entries(std::int16_t filter) const { return rom::games_list(dir / "games", filter); }
};

// Writes the same list with the command line tool and returns the file's bytes. A failure comes
// back as a text that no list equals, so the caller's comparison fails and shows it.
std::string tool_list(const std::string& directory, bool all, const std::string& output) {
    QStringList arguments{QStringLiteral("list"), QStringLiteral("--force"), QStringLiteral("--output"),
                          QString::fromStdString(output)};
    if (all) arguments << QStringLiteral("--all");
    arguments << QString::fromStdString(directory);
    QProcess tool;
    tool.start(QStringLiteral(YAKROTOOL_PATH), arguments);
    // The wait is false both after 30 seconds and when the program could not be started, so a
    // missing tool ends here too.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return "yakrotool failed";
    return read_file(output);
}

// Opens the dialog, lets answer act on it, and says whether the dialog was still open after it
// and the list it may have started.
bool run_list_dialog(frmlist& dialog, const list_place& place, std::int16_t filter,
                     const std::function<void(frmlist*)>& answer) {
    bool still_open = false;
    window_tests::on_modal<frmlist>([&](frmlist* shown) {
        answer(shown);
        // The click on OK may only have started the list, so its end is awaited here. The wait
        // keeps handling events, which the worker's reports need to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(!shown->listing(), 30000);
        // Read before Cancel is clicked, since that click closes the dialog and the answer would
        // then be false in every case.
        still_open = shown->isVisible();
        if (still_open) control<QPushButton>(shown, "cmdcancel")->click();
    });
    dialog.show_modal(place.dir / "games", place.entries(filter));
    return still_open;
}

}  // namespace

// The class has no fields, so the tests share nothing through it. Qt Test calls a slot ending in
// _data first, to fill the table of rows for the slot named without that ending.
class dialogs_test : public QObject {
    Q_OBJECT
   private slots:
    void the_list_equals_what_the_tool_writes_data();
    void the_list_equals_what_the_tool_writes();
    void the_overwrite_question_keeps_or_replaces_the_file();
    void a_failing_name_is_told_and_the_dialog_stays_open_data();
    void a_failing_name_is_told_and_the_dialog_stays_open();
    void the_list_runs_beside_the_dialog_and_cancel_stops_it();
    void unreadable_files_are_told_in_the_lists_order();
    void the_key_chart_and_about_texts_stand_exactly_once();
};

void dialogs_test::the_list_equals_what_the_tool_writes_data() {
    QTest::addColumn<int>("filter");
    QTest::newRow("SNES patterns") << 0;
    QTest::newRow("all files") << 1;
}

void dialogs_test::the_list_equals_what_the_tool_writes() {
    QFETCH(int, filter);
    list_place place;
    window_tests::message_log messages;
    frmlist dialog;
    // Noted inside the callback and checked after the dialog has closed, because the focus can be
    // asked only while the dialog is shown.
    bool focused = false;
    const bool still_open = run_list_dialog(dialog, place, static_cast<std::int16_t>(filter), [&](frmlist* shown) {
        focused = shown->focusWidget() == control<QLineEdit>(shown, "txtfilename");
        // A failing comparison in this lambda leaves the lambda alone, not the test, so
        // run_list_dialog still goes on to wait and to close the dialog.
        QCOMPARE(control<QLineEdit>(shown, "txtfilename")->text(), QStringLiteral("sneslist.txt"));
        control<QPushButton>(shown, "cmdok")->click();
    });
    QVERIFY(!still_open);
    QVERIFY(focused);
    QCOMPARE(messages.prompts(), QStringList{"sneslist.txt created"});
    // The comparison above has ended the test unless exactly one message was shown, so index 0
    // exists here.
    QCOMPARE(messages.shown[0].caption, QStringLiteral("FINISHED"));
    // Both files lie beside the games directory and not in it, so neither can turn up in the
    // other's list. Filter 1 matches the tool's --all.
    QCOMPARE(read_file(place.dir / "sneslist.txt"),
             tool_list(place.dir / "games", filter == 1, place.dir / "tool.txt"));
}

// Goes through the question twice with the same dialog object, first refusing and then agreeing,
// so it also covers what a reopened dialog starts with.
void dialogs_test::the_overwrite_question_keeps_or_replaces_the_file() {
    list_place place;
    write_file(place.dir / "old.txt", "the old list\r\n");
    window_tests::message_log messages;
    frmlist dialog;
    messages.answers = {msg_result::cancel};
    const bool still_open = run_list_dialog(dialog, place, 0, [](frmlist* shown) {
        control<QLineEdit>(shown, "txtfilename")->setText(QStringLiteral("old.txt"));
        control<QPushButton>(shown, "cmdok")->click();
        // A refused overwrite leaves the typed name standing, so the user can change it rather
        // than type it anew.
        QCOMPARE(control<QLineEdit>(shown, "txtfilename")->text(), QStringLiteral("old.txt"));
    });
    QVERIFY(still_open);
    QCOMPARE(read_file(place.dir / "old.txt"), std::string("the old list\r\n"));
    QCOMPARE(messages.shown.size(), std::size_t(1));
    const message_request& question = messages.shown[0];
    QCOMPARE(question.prompt, QStringLiteral("old.txt already exists !\r\nDo you wish to overwrite ?"));
    QCOMPARE(question.caption, QStringLiteral("DECIDE NOW"));
    QCOMPARE(question.buttons, msg_buttons::ok_cancel);
    QCOMPARE(question.icon, msg_icon::stop);
    // Cancel as the default means that pressing Enter at the question keeps the old file.
    QCOMPARE(question.default_button, msg_result::cancel);

    messages.shown.clear();
    messages.answers = {msg_result::ok};
    run_list_dialog(dialog, place, 0, [](frmlist* shown) {
        // The name typed in the first round is gone: each opening starts from sneslist.txt again.
        QCOMPARE(control<QLineEdit>(shown, "txtfilename")->text(), QStringLiteral("sneslist.txt"));
        control<QLineEdit>(shown, "txtfilename")->setText(QStringLiteral("old.txt"));
        control<QPushButton>(shown, "cmdok")->click();
    });
    // The last prompt is taken because the overwrite question comes before it in the log.
    QCOMPARE(messages.prompts().last(), QStringLiteral("old.txt created"));
    QCOMPARE(read_file(place.dir / "old.txt"), tool_list(place.dir / "games", false, place.dir / "tool.txt"));
}

// The first two rows expect the system's own words, so they are built with strerror and follow the
// C library's text. The other three expect the loader's own wording.
void dialogs_test::a_failing_name_is_told_and_the_dialog_stays_open_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing directory") << "missing/list.txt"
                                       << "The list file missing/list.txt could not be written:\r\n" +
                                              QString::fromUtf8(std::strerror(ENOENT));
    QTest::newRow("a directory") << "adir"
                                 << "The list file adir could not be written:\r\n" +
                                        QString::fromUtf8(std::strerror(EISDIR));
    // An empty name leaves nothing between the two spaces of the message, which is why they stand
    // side by side.
    QTest::newRow("empty") << ""
                           << "The list file  could not be written:\r\nNo file name was given";
    // Opening a FIFO for writing can block until a reader comes, so this row also shows that the
    // dialog does not hang on one.
    QTest::newRow("a FIFO") << "afifo"
                            << "The list file afifo could not be written:\r\nNot a regular file";
    QTest::newRow("wildcard")
        << "*.txt"
        << "The list file *.txt could not be written:\r\nA file name may not hold the wildcards * or ?";
}

void dialogs_test::a_failing_name_is_told_and_the_dialog_stays_open() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    list_place place;
    std::filesystem::create_directory(place.dir / "adir");
    // The directory and the FIFO are made for every row, so the rows differ in the typed name
    // alone.
    QCOMPARE(::mkfifo((place.dir / "afifo").c_str(), 0644), 0);
    window_tests::message_log messages;
    frmlist dialog;
    const bool still_open = run_list_dialog(dialog, place, 0, [&](frmlist* shown) {
        control<QLineEdit>(shown, "txtfilename")->setText(name);
        control<QPushButton>(shown, "cmdok")->click();
        QCOMPARE(control<QLineEdit>(shown, "txtfilename")->text(), name);
    });
    QVERIFY(still_open);
    // Exactly one message is expected, so names that exist, such as adir and afifo, must be
    // refused without the overwrite question.
    QCOMPARE(messages.prompts(), QStringList{message});
    // The FIFO has to be there still as a FIFO, not replaced by a regular file holding the list.
    QVERIFY(std::filesystem::is_fifo(place.dir / "afifo"));
}

// The list's worker waits after its first file until the test lets it go: meanwhile the dialog's
// timers fire, and Cancel stops the list, keeps the old file and closes the dialog without a word.
void dialogs_test::the_list_runs_beside_the_dialog_and_cancel_stops_it() {
    list_place place;
    write_file(place.dir / "old.txt", "the old list\r\n");
    window_tests::message_log messages;
    messages.answers = {msg_result::ok};
    frmlist dialog;
    std::binary_semaphore go_on(0);
    // The semaphore starts at 0, so the worker stops here after its first file. The limit of 30
    // seconds keeps a failed check from holding it for ever.
    dialog.after_each_file = [&go_on] { (void)go_on.try_acquire_for(std::chrono::seconds(30)); };
    int ticks = 0;
    const bool still_open = run_list_dialog(dialog, place, 1, [&](frmlist* shown) {
        control<QLineEdit>(shown, "txtfilename")->setText(QStringLiteral("old.txt"));
        control<QPushButton>(shown, "cmdok")->click();
        QVERIFY(shown->listing());
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(1);
        // Three ticks can be counted only if the GUI thread handles events while the worker waits.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 10000);
        QVERIFY(shown->listing());
        QVERIFY(shown->isVisible());
        // Cancel comes before the release, so the request to stop is already there when the worker
        // wakes. In the other order it could go on to the next file.
        control<QPushButton>(shown, "cmdcancel")->click();
        go_on.release();
        // These 10 seconds are shorter than the worker's own 30, so the dialog has to close
        // because of the release and not because the wait ran out.
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), 10000);
    });
    QVERIFY(!still_open);
    QVERIFY(!dialog.listing());
    QCOMPARE(messages.prompts().size(), 1);  // the overwrite question alone
    QCOMPARE(read_file(place.dir / "old.txt"), std::string("the old list\r\n"));
    QStringList left;
    for (const auto& entry : std::filesystem::directory_iterator(place.dir.path()))
        left << QString::fromStdString(entry.path().filename().string());
    left.sort();
    // Just the two names from the start may remain, so a stopped list leaves no partial file
    // behind. The names are sorted first because directory_iterator promises no order.
    QCOMPARE(left, (QStringList{"games", "old.txt"}));
}

// The worker's reports reach the GUI thread one box at a time, in the entries' order, and the
// count of the rest and the result follow them.
void dialogs_test::unreadable_files_are_told_in_the_lists_order() {
    list_place place;
    window_tests::message_log messages;
    frmlist dialog;
    std::vector<std::string> entries;
    QStringList expected;
    // Makes 14 entries in which missing and readable files take turns. The five first missing ones
    // get a box each, and the other 7 - 5 = 2 are only counted.
    for (int i = 1; i <= 7; ++i) {
        entries.push_back("gone" + std::to_string(i) + ".smc");
        if (i <= 5)
            expected << QString::fromStdString("Error #  2 was generated by " + place.dir / "games/" + entries.back() +
                                               "\r" + std::strerror(ENOENT));
        entries.push_back("first.smc");
    }
    expected << QStringLiteral("2 more files could not be read and were left out of the list.")
             << QStringLiteral("sneslist.txt created");
    // Registered here and not through run_list_dialog, which would take its entries from the
    // directory, where the missing names do not occur.
    window_tests::on_modal<frmlist>([&](frmlist* shown) {
        control<QPushButton>(shown, "cmdok")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), 30000);
    });
    dialog.show_modal(place.dir / "games", entries);
    QCOMPARE(messages.prompts(), expected);
}

void dialogs_test::the_key_chart_and_about_texts_stand_exactly_once() {
    frmkeys keys;
    frmabout about;
    const QString key_text = QStringLiteral(
        "KEYS\n\nESC = Exit Emulation\nC = Select\nV = Start\nD = A\nX = B\nS = X\nZ = Y\nL = Top Left\nE = Top Right");
    const QString about_text = QStringLiteral(
        "YAKRO Loader v0.6\nby\nyakroloader@users.example.org\nhttps://yakroloader.example.org/\n++FREEWARE++");
    // The same two dialog objects are shown twice, so a text that was added again at each opening
    // would stand doubled in the second round.
    for (int opening = 0; opening < 2; ++opening) {
        window_tests::on_modal<frmkeys>([&](frmkeys* shown) {
            QCOMPARE(control<QLabel>(shown, "labkeys")->text(), key_text);
            QCOMPARE(shown->focusWidget(), static_cast<QWidget*>(control<QPushButton>(shown, "cmdok")));
            // Esc closes an ordinary QDialog, but this one has to stay until OK is pressed.
            QTest::keyClick(shown, Qt::Key_Escape);
            QVERIFY(shown->isVisible());
            // Compared at the second opening only, when the window system has had a first showing
            // in which to tell the size of the frame.
            if (opening == 1) QCOMPARE(shown->pos(), QPoint(191, 130));
            control<QPushButton>(shown, "cmdok")->click();
        });
        keys.show_modal();
        window_tests::on_modal<frmabout>([&](frmabout* shown) {
            QCOMPARE(control<QLabel>(shown, "lababout")->text(), about_text);
            QVERIFY(!control<QLabel>(shown, "Image1")->pixmap().isNull());
            QCOMPARE(control<QLabel>(shown, "Image1")->pixmap().size(), QSize(237, 154));
            QTest::keyClick(shown, Qt::Key_Escape);
            QVERIFY(shown->isVisible());
            if (opening == 1) QCOMPARE(shown->pos(), QPoint(326, 144));
            // Here OK is pressed with the Return key where the key chart used a click, so both
            // ways of closing are covered.
            QTest::keyClick(control<QPushButton>(shown, "cmdok"), Qt::Key_Return);
        });
        about.show_modal();
    }
}

// The class is declared in a source file and not in a header, so its moc output is included below,
// after the declaration it needs.
int main(int argc, char** argv) { return window_tests::run_tests<dialogs_test>(argc, argv); }

#include "dialogs_test.moc"
