/*
 * Drives the loader's main window through its real widgets and checks what the user sees, what the
 * settings file holds and what the emulator is started with. A typical test fills a temporary
 * loader directory with games and settings, opens the window on it, sends clicks or keys, and
 * reads labels, choices and file bytes back. Files must be in place before the window opens, since
 * settings and the games list are read then. A handler for a modal dialog is likewise registered
 * before the action that raises the dialog, because that action runs the dialog to its end.
 * Message boxes go to a log that a test declares before the step that may raise one.
 */
#include "ui/frmmain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "launch/command_line.h"
#include "rom/game_details.h"
#include "rom/games_list.h"
#include "settings/setting_table.h"
#include "settings/settings.h"
#include "support/fixtures.h"
#include "support/setting_values.h"
#include "ui/file_list_box.h"
#include "ui/frmlist.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/looks.h"
#include "ui/qt_text.h"
#include "window_tests.h"

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;
using window_tests::control;
using window_tests::main_view;

namespace {

// Decodes the bytes as UTF-8, which loses bytes that are no valid UTF-8. Tests with such names
// compare text_bytes or std::string values instead of going through here.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// A loader directory with its own settings file, as the loader's executable would have it.
struct loader_place {
    fixtures::temp_dir dir;
    std::string inifile() const { return settings::ini_file_for(dir.path()); }
    // An emulator directory holding a program that records its arguments, named in the settings
    // file beside the settings given; returns where the arguments are recorded.
    std::string recording_emulator(const std::string& program, const std::string& more_settings = "") const {
        // Call this before open(), since the window reads yakrodir at start-up. It replaces the
        // whole settings file. The extra settings land in the same section, so they must be
        // complete lines that end in "\r\n", such as "txtextra=-x\r\n".
        const std::string emu = dir / "emu";
        std::filesystem::create_directories(emu);
        const std::string record = dir / "record";
        write_file(emu + "/" + program, fixtures::recording_script(record));
        fixtures::make_executable(emu + "/" + program);
        write_file(inifile(), "[yakroLOAD]\r\nyakrodir=" + emu + "\r\n" + more_settings);
        return record;
    }
    // Each call is a fresh start of the loader on the same directory, so a second call reads what
    // the first window saved. The wait is needed because clicks are aimed at rectangles that exist
    // once the window is laid out. A missed exposure is a warning and no QVERIFY, whose bare
    // return does not fit a function that returns a value.
    std::unique_ptr<main_view> open(std::vector<std::string> drives = {"/"}) {
        auto window = std::make_unique<main_view>(dir.path(), platform::drive_table(std::move(drives), dir.path()));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("the main window was not exposed");
        return window;
    }
};

// Scrolling first brings the row into the viewport, so that its rectangle is a place that can be
// hit. visualRect gives viewport coordinates, hence the click goes to the viewport and not to the
// list around it.
void click_entry(file_list_box* list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

// A single click goes first, as with a real mouse, so the row is already selected when the double
// click arrives. Nothing is scrolled here, so the row must be in view beforehand.
void double_click_entry(file_list_box* list, int row) {
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Qt Test finds the tests through the meta-object, so they must stay private slots. A slot whose
// name ends in _data runs before its namesake and supplies the rows that QFETCH reads. Tests build
// their own directories and windows, so none depends on what another left on disk.
class frmmain_test : public QObject {
    Q_OBJECT
   private slots:
    void first_start_shows_the_defaults();
    void stored_settings_restore_every_control_and_esc_writes_them_back_data();
    void stored_settings_restore_every_control_and_esc_writes_them_back();
    void every_setting_shows_in_its_control_at_both_ends_of_its_range();
    void the_close_box_leaves_the_file_as_it_was();
    void a_save_that_fails_is_told_and_the_program_still_ends();
    void a_huge_settings_file_is_told_and_left_alone();
    void warns_at_start_up_only_when_warnings_are_on_data();
    void warns_at_start_up_only_when_warnings_are_on();
    void the_filter_choice_switches_the_pattern_and_clears_the_selection();
    void a_typed_path_follows_only_existing_directories();
    void a_folder_typed_with_a_trailing_separator_is_kept_in_one_form();
    void a_click_fills_the_details_and_a_double_click_starts_the_emulator();
    void start_without_a_selection_asks_for_a_game();
    void an_unreadable_file_is_reported_and_the_details_stay();
    void the_picker_returns_the_open_directory();
    void the_picker_cancel_leaves_pickdir_as_it_was();
    void resized_dialogs_reopen_at_their_design_size_and_place();
    void the_picker_opens_on_another_drive();
    void a_picked_emulator_directory_without_the_program_is_warned();
    void the_picker_opens_when_the_working_directory_is_gone();
    void a_directory_whose_name_is_not_utf8_can_be_chosen();
    void extra_settings_keep_bytes_that_are_not_utf8();
    void an_installed_loader_keeps_its_settings_in_the_users_configuration();
    void tab_reaches_the_frame_rate_and_the_arrows_move_it();
    void enter_on_start_and_in_the_games_list_starts_the_game();
    void enter_on_the_current_game_not_yet_selected_starts_it_and_space_only_selects();
    void esc_closes_the_open_file_type_list_first_and_then_exits();
    void a_second_click_on_the_selected_game_reads_it_again();
    void the_picker_ignores_esc_and_enter_and_opens_folders_with_enter();
    void a_dropped_file_or_folder_sets_the_games_list();
};

// With no settings file the window falls back to its built-in choices and lists the loader's own
// directory. The text file is there to show that the first filter hides it: of two files just
// "game.smc" is listed.
void frmmain_test::first_start_shows_the_defaults() {
    loader_place loader;
    rom_image{}.writeto(loader.dir / "game.smc");
    write_file(loader.dir / "notes.txt", "x");
    window_tests::message_log messages;
    auto window = loader.open();
    QCOMPARE(window->comopt->currentIndex(), 0);
    QCOMPARE(window->File1->pattern(), std::string(rom::snes_pattern));
    QCOMPARE(window->File1->directory(), loader.dir.path());
    QCOMPARE(window->txtgamesloc->text(), qs(loader.dir.path()));
    QCOMPARE(window->File1->entries(), std::vector<std::string>{"game.smc"});
    QCOMPARE(window->File1->list_index(), -1);
    QCOMPARE(window->optmode->checkedId(), 0);
    QCOMPARE(window->optjoy->checkedId(), 0);
    QCOMPARE(window->optromt->checkedId(), 0);
    QCOMPARE(window->optsg->checkedId(), 0);
    QCOMPARE(window->labfrate->text(), QStringLiteral("1"));
    QCOMPARE(window->HScroll1->value(), 1);
    // The control and the stored choice are checked apart, since a scroll bar could show 1 while
    // choices() still held another number.
    QCOMPARE(window->choices().frate, 1);
    QCOMPARE(window->choices().warnyakro, 0);
    QVERIFY(window->choices().yakrodir.empty());
    for (QCheckBox* box : {window->chkint, window->chkapu, window->chkapu2, window->chkefrate})
        QVERIFY(!box->isChecked());
    QVERIFY(messages.shown.empty());
    // Opening must not create the settings file; writing waits until the user exits by the button
    // or Esc.
    QVERIFY(!std::filesystem::exists(loader.inifile()));
}

// Both -1 and 1 mean that warnings are on. The file must come back with the very number it held,
// so each gets a row of its own.
void frmmain_test::stored_settings_restore_every_control_and_esc_writes_them_back_data() {
    QTest::addColumn<int>("warnyakro");
    QTest::newRow("warnings on (-1)") << -1;
    QTest::newRow("warnings on (1)") << 1;
}

void frmmain_test::stored_settings_restore_every_control_and_esc_writes_them_back() {
    QFETCH(int, warnyakro);
    loader_place loader;
    std::filesystem::create_directories(loader.dir / "emu");
    std::filesystem::create_directories(loader.dir / "games");
    // An empty file is enough for the start-up check. Without it the warnings, which are on in
    // both rows, would raise a dialog that this test does not answer.
    write_file(loader.dir / "emu/yakro.exe", "");
    settings::choices stored;
    stored.yakrodir = loader.dir / "emu";
    stored.warnyakro = static_cast<std::int16_t>(warnyakro);
    stored.gamesdir = loader.dir / "games";
    stored.txtextra = "-extra words";
    stored.chkint = 1;
    stored.chkapu2 = 1;
    stored.chkefrate = 1;
    stored.frate = 6;
    stored.filter = 1;
    stored.joy = 1;
    stored.romt = 2;
    stored.mode = 3;
    stored.sg = 2;
    // The file is written by the same function the loader saves with, so an unchanged set of
    // choices has to give identical bytes after Esc.
    QVERIFY(settings::saveini(stored, loader.inifile()));
    const std::string before = read_file(loader.inifile());

    auto window = loader.open();
    QCOMPARE(window->txtyakroloc->text(), qs(loader.dir / "emu"));
    QCOMPARE(window->txtgamesloc->text(), qs(loader.dir / "games"));
    QCOMPARE(window->File1->directory(), loader.dir / "games");
    QCOMPARE(window->txtextra->text(), QStringLiteral("-extra words"));
    QVERIFY(window->chkint->isChecked() && !window->chkapu->isChecked() && window->chkapu2->isChecked() &&
            window->chkefrate->isChecked());
    QCOMPARE(window->HScroll1->value(), 6);
    QCOMPARE(window->labfrate->text(), QStringLiteral("6"));
    QCOMPARE(window->comopt->currentIndex(), 1);
    QCOMPARE(window->File1->pattern(), std::string("*.*"));
    QCOMPARE(window->optjoy->checkedId(), 1);
    QCOMPARE(window->optromt->checkedId(), 2);
    QCOMPARE(window->optmode->checkedId(), 3);
    QCOMPARE(window->optsg->checkedId(), 2);
    // The id is one more than the slot shown, as id 0 is "None". The stored sg of 2 therefore
    // checks the button captioned "1".
    QCOMPARE(window->optsg->checkedButton()->text(), QStringLiteral("1"));

    // The spy has to exist before the key is sent, or the signal would go uncounted. The key goes
    // to a text box rather than the window, to show that Esc still exits while a field has the
    // focus.
    QSignalSpy exits(window.get(), &frmmain::exit_requested);
    QTest::keyClick(window->txtextra, Qt::Key_Escape);
    QCOMPARE(exits.count(), 1);
    QCOMPARE(read_file(loader.inifile()), before);
}

// What a control of the settings table shows, in the setting's terms.
std::string shown_value(QObject* control) {
    // qobject_cast gives null for a control of another class and for a null pointer, so each line
    // simply falls through to the next. The classes do not derive from one another, which makes
    // the order of the tests free.
    if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "1" : "0";
    if (auto* group = qobject_cast<QButtonGroup*>(control)) return std::to_string(group->checkedId());
    if (auto* list = qobject_cast<QComboBox*>(control)) return std::to_string(list->currentIndex());
    if (auto* bar = qobject_cast<QScrollBar*>(control)) return std::to_string(bar->value());
    // The bytes behind the box are taken rather than its text, so that a value that is not valid
    // UTF-8 can still equal the stored setting.
    if (auto* box = qobject_cast<QLineEdit*>(control)) return text_bytes(box);
    // Reached as well when no control of the given name exists. The sentence matches no stored
    // value, so the comparison in the caller fails with a readable text instead of a crash.
    return "no control of a known kind";
}

// Walks the settings table instead of naming controls, so a setting added to the table with a
// control name is covered without a change here. The first pass stores the lowest values and the
// second the highest, each in a new directory.
void frmmain_test::every_setting_shows_in_its_control_at_both_ends_of_its_range() {
    for (const bool highest : {false, true}) {
        loader_place loader;
        // The folder has to exist, since the games list does not follow a path that is no
        // directory, and the list's directory is compared further down.
        std::filesystem::create_directories(loader.dir / "games");
        const settings::choices stored = fixtures::every_setting_at(highest, loader.dir / "games");
        QVERIFY(settings::saveini(stored, loader.inifile()));
        const std::string before = read_file(loader.inifile());
        window_tests::message_log messages;
        // Warnings on (the lowest) warn at start-up, since the emulator is missing.
        if (stored.warnyakro != 0)
            window_tests::on_modal<frmWarn>([](frmWarn* warning) { control<QPushButton>(warning, "cmdok")->click(); });
        auto window = loader.open();
        for (const settings::setting& entry : settings::setting_table()) {
            // Settings with no control of their own have a null name here and nothing on the
            // window to compare.
            if (!entry.control) continue;
            // The table holds pointers to members of choices, one for numbers and one for texts.
            // The kind tells which of the two applies to this entry, so it must be looked at
            // before either is used.
            const std::string value = entry.kind == settings::setting_kind::number
                                          ? std::to_string(stored.*entry.number)
                                          : stored.*entry.text;
            QCOMPARE(shown_value(window->findChild<QObject*>(QLatin1StringView(entry.control))), value);
        }
        QCOMPARE(window->File1->directory(), loader.dir / "games");
        window->cmdexit->click();
        // Exit saves without any edit in between, so a value that a control had clamped or rounded
        // at either end would show as a changed byte.
        QCOMPARE(read_file(loader.inifile()), before);
    }
}

// The choices in memory follow the controls at once, but the close box does not save them. A save
// would have turned frate=3 into frate=8 and joy=2 into joy=0, so equal bytes prove that none took
// place.
void frmmain_test::the_close_box_leaves_the_file_as_it_was() {
    loader_place loader;
    const std::string handwritten = "; mine\r\n[yakroLOAD]\r\nfrate=3\r\njoy=2\r\n";
    write_file(loader.inifile(), handwritten);
    auto window = loader.open();
    window->HScroll1->setValue(8);
    window->optjoy->button(0)->setChecked(true);
    QCOMPARE(window->choices().frate, 8);
    QCOMPARE(window->choices().joy, 0);
    window->close();
    QCOMPARE(read_file(loader.inifile()), handwritten);
}

void frmmain_test::a_save_that_fails_is_told_and_the_program_still_ends() {
    loader_place loader;
    // A directory in the file's place makes both reading and writing fail with EISDIR. Unlike
    // permission bits, this also stops a test run by root.
    std::filesystem::create_directory(loader.inifile());
    window_tests::message_log messages;
    auto window = loader.open();
    QSignalSpy exits(window.get(), &frmmain::exit_requested);
    window->cmdexit->click();
    // The exit goes ahead although nothing could be saved, so the user is not held in a window
    // that cannot write its file.
    QCOMPARE(exits.count(), 1);
    // The file that cannot be read is told at start-up too.
    QCOMPARE(
        messages.prompts(),
        (QStringList{qs("The settings could not be read from " + loader.inifile() + ":\r\n" + std::strerror(EISDIR) +
                        "\r\nThe loader starts with its first settings and will not write over the file."),
                     qs("The settings could not be saved to " + loader.inifile() + ":\r\n" + std::strerror(EISDIR))}));
}

// A settings file far larger than any (here a sparse one of 1 TiB) is refused unread: the loader
// starts with the first start's settings, says why, and does not write over the file at Exit.
void frmmain_test::a_huge_settings_file_is_told_and_left_alone() {
    loader_place loader;
    write_file(loader.inifile(), "[yakroLOAD]\r\nfrate=5\r\n");
    // Truncating upwards only raises the file's length, so the disk does not need the space. The
    // braces make the shift happen in off_t: 1 shifted by 40 would overflow an int.
    QCOMPARE(::truncate(loader.inifile().c_str(), off_t{1} << 40), 0);
    window_tests::message_log messages;
    auto window = loader.open();
    // The file says 5 in its first bytes, yet the rate is 1: nothing from a refused file is used,
    // not even the part that could be read.
    QCOMPARE(window->choices().frate, 1);
    QCOMPARE(messages.prompts(),
             QStringList{qs("The settings could not be read from " + loader.inifile() +
                            ":\r\nlarger than 64 MiB, which no settings file is\r\nThe loader starts with its first "
                            "settings and will not write over the file.")});
    window->cmdexit->click();
    // The second message comes from Exit, which declines to save for the same reason that was
    // given at start-up.
    QCOMPARE(messages.prompts().size(), 2);
    QVERIFY(messages.prompts().last().endsWith(QStringLiteral("larger than 64 MiB, which no settings file is")));
    // The length is still 2 to the 40th power bytes, so Exit did not replace the file with a short
    // one.
    QCOMPARE(std::filesystem::file_size(loader.inifile()), std::uintmax_t{1} << 40);
}

// The last column follows from the dialog. Once shown, it stores 0 when its box is ticked and -1
// when it is not, so a stored 1 with the program missing ends as -1. Without a dialog the number
// stays as stored, which is why the last row keeps its 1.
void frmmain_test::warns_at_start_up_only_when_warnings_are_on_data() {
    QTest::addColumn<int>("warnyakro");
    QTest::addColumn<QString>("emulator");  // "missing", "noexe" or "full"
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("warning");  // empty: no dialog
    QTest::addColumn<int>("afterwards");
    QTest::newRow("directory missing, left unticked")
        << -1 << "missing" << false << "Warning: yakro directory not found" << -1;
    QTest::newRow("directory missing, ticked") << 1 << "missing" << true << "Warning: yakro directory not found" << 0;
    QTest::newRow("program missing") << 1 << "noexe" << false << "Warning: yakro not found" << -1;
    QTest::newRow("warnings off") << 0 << "missing" << false << "" << 0;
    QTest::newRow("all present keeps a stored 1") << 1 << "full" << false << "" << 1;
}

void frmmain_test::warns_at_start_up_only_when_warnings_are_on() {
    QFETCH(int, warnyakro);
    QFETCH(QString, emulator);
    QFETCH(bool, tick);
    QFETCH(QString, warning);
    QFETCH(int, afterwards);
    loader_place loader;
    // "missing" is the name that gets no directory. The three cases are thus a path that does not
    // exist, a directory without the program and a complete one.
    std::filesystem::create_directories(loader.dir / "noexe");
    std::filesystem::create_directories(loader.dir / "full");
    write_file(loader.dir / "full/yakro.exe", "");
    // The slash binds tighter than the plus signs, so the directory and the emulator's name are
    // joined into one path before the text around them is added.
    write_file(loader.inifile(), "[yakroLOAD]\r\nwarnyakro=" + std::to_string(warnyakro) +
                                     "\r\nyakrodir=" + loader.dir / emulator.toStdString() + "\r\n");
    QString shown;
    bool dialog_shown = false;
    // The warning comes up while the window opens, so the handler must be registered before
    // open(). The flag tells a dialog that never came from one with an empty text.
    window_tests::on_modal<frmWarn>([&](frmWarn* dialog) {
        dialog_shown = true;
        shown = control<QLabel>(dialog, "labwarn")->text();
        QVERIFY(!control<QCheckBox>(dialog, "chkwarn")->isChecked());
        // The warning has to be answered with OK: Esc and a close request leave it standing, so
        // the tick is read before the loader goes on.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY2(dialog->isVisible(), "Esc closed the warning");
        dialog->close();
        QVERIFY2(dialog->isVisible(), "a close request closed the warning");
        control<QCheckBox>(dialog, "chkwarn")->setChecked(tick);
        control<QPushButton>(dialog, "cmdok")->click();
    });
    auto window = loader.open();
    if (warning.isEmpty()) {
        QVERIFY(!dialog_shown);
    } else {
        QVERIFY(dialog_shown);
        // The label's text begins with two line breaks, which are part of the comparison.
        QCOMPARE(shown, "\n\n" + warning);
    }
    QCOMPARE(window->choices().warnyakro, afterwards);
    window->cmdexit->click();
    QVERIFY(read_file(loader.inifile()).find("warnyakro=" + std::to_string(afterwards) + "\r\n") != std::string::npos);
}

// The name "c" without an extension belongs to the first filter's list, while "b.txt" appears
// under the second filter alone. Changing the filter drops the selection, even though "a.smc" is
// in both lists and keeps its row.
void frmmain_test::the_filter_choice_switches_the_pattern_and_clears_the_selection() {
    loader_place loader;
    rom_image{}.writeto(loader.dir / "a.smc");
    write_file(loader.dir / "b.txt", "x");
    write_file(loader.dir / "c", "x");
    auto window = loader.open();
    QCOMPARE(window->File1->entries(), (std::vector<std::string>{"a.smc", "c"}));
    click_entry(window->File1, 0);
    QCOMPARE(window->File1->list_index(), 0);
    window->comopt->setCurrentIndex(1);
    QCOMPARE(window->choices().filter, 1);
    QCOMPARE(window->File1->list_index(), -1);
    QCOMPARE(window->File1->entries(), (std::vector<std::string>{"a.smc", "b.txt", "c"}));
    window->cmdexit->click();
    QVERIFY(read_file(loader.inifile()).find("filter=1\r\n") != std::string::npos);
    // A second start reads the saved filter, which shows that the number in the file and the index
    // in the combo box agree.
    auto again = loader.open();
    QCOMPARE(again->comopt->currentIndex(), 1);
}

// The list follows the text at each key. While ".../ab/c" is typed, the last text that named a
// directory was ".../ab/", so the list stays on "ab" until the final "d" completes "cd".
void frmmain_test::a_typed_path_follows_only_existing_directories() {
    loader_place loader;
    std::filesystem::create_directories(loader.dir / "ab/cd");
    write_file(loader.dir / "ab/x.smc", "x");
    auto window = loader.open();
    window->txtgamesloc->clear();
    // An empty box names no directory, so the list keeps the one it had.
    QCOMPARE(window->File1->directory(), loader.dir.path());
    QTest::keyClicks(window->txtgamesloc, qs(loader.dir / "ab/c"));
    QCOMPARE(window->File1->directory(), loader.dir / "ab");
    QTest::keyClicks(window->txtgamesloc, QStringLiteral("d"));
    QCOMPARE(window->File1->directory(), loader.dir / "ab/cd");
    // The path exists but is a file, which does not move the list either.
    window->txtgamesloc->setText(qs(loader.dir / "ab/x.smc"));
    QCOMPARE(window->File1->directory(), loader.dir / "ab/cd");
}

// The folder typed as "games/" is the list's as "games": the emulator gets "games/x.smc" and the
// settings keep "games".
void frmmain_test::a_folder_typed_with_a_trailing_separator_is_kept_in_one_form() {
    loader_place loader;
    const std::string record = loader.recording_emulator("yakro.exe");
    std::filesystem::create_directories(loader.dir / "games");
    rom_image{}.writeto(loader.dir / "games/hilda.sfc");
    window_tests::message_log messages;
    auto window = loader.open();
    window->txtgamesloc->setText(qs(loader.dir / "games//"));
    QCOMPARE(window->File1->directory(), loader.dir / "games");
    // The list is laid out anew before a click can find its entry.
    QTRY_VERIFY(window->File1->visualRect(window->File1->model()->index(0, 0)).isValid());
    click_entry(window->File1, 0);
    double_click_entry(window->File1, 0);
    QCOMPARE(messages.prompts(), QStringList());
    const std::vector<std::string> arguments = fixtures::recorded_arguments(record);
    QVERIFY(!arguments.empty());
    QCOMPARE(arguments.front(), loader.dir / "games/hilda.sfc");
    window->cmdexit->click();
    // The line break is part of the right-hand name in the join, so the search fails if a slash
    // stands between "games" and the end of the line.
    QVERIFY(read_file(loader.inifile()).find("smcgames=" + loader.dir / "games\r\n") != std::string::npos);
    // The root is the one path that is nothing but a separator. It must survive the trimming of
    // trailing ones, which would otherwise leave an empty path.
    window->txtgamesloc->setText(QStringLiteral("/"));
    QCOMPARE(window->File1->directory(), std::string("/"));
}

void frmmain_test::a_click_fills_the_details_and_a_double_click_starts_the_emulator() {
    loader_place loader;
    // The space in the directory's name checks that the program's path is started as one piece and
    // not split like the extra settings.
    const std::string emu = loader.dir / "my emu";
    std::filesystem::create_directories(emu);
    const std::string record = loader.dir / "record";
    write_file(emu + "/yakro.exe", fixtures::recording_script(record));
    fixtures::make_executable(emu + "/yakro.exe");
    write_file(loader.inifile(), "[yakroLOAD]\r\nyakrodir=" + emu + "\r\n");
    // The numbers can be traced to the labels below. A romsize of 9 is 2 to the 9th KiB, or 512
    // KiB, shown as 4 MBits; an sramsize of 1 is 2 KiB, shown as 16 Kbits. The title is 17
    // characters long and is shown padded to the 21 of the header field.
    rom_image{.size = 0x8000,
              .header_offset = 0x7FC0,
              .title = "DOUBLE CLICK GAME",
              .romtype = 0x13,
              .romsize = 9,
              .sramsize = 1}
        .writeto(loader.dir / "Game One.smc");
    // The saved game differs from the ROM's name in case, so it is found only if the search
    // ignores case.
    write_file(loader.dir / "GAME ONE.SRM", "");
    window_tests::message_log messages;
    auto window = loader.open();
    window->chkefrate->setChecked(true);
    window->HScroll1->setValue(4);
    window->optjoy->button(2)->setChecked(true);
    window->optsg->button(1)->setChecked(true);
    window->txtpar2->setText(QStringLiteral("p 2"));
    window->txtextra->setText(QStringLiteral("-last"));

    click_entry(window->File1, 0);
    QCOMPARE(window->labtitle->text(), QStringLiteral("DOUBLE CLICK GAME    "));
    QCOMPARE(window->labtype->text(), QStringLiteral("ROM and Super FX chip"));
    QCOMPARE(window->labsize->text(), QStringLiteral("4 MBits"));
    QCOMPARE(window->labssize->text(), QStringLiteral("16 Kbits"));
    QCOMPARE(window->labram->text(), QStringLiteral("Saved File Exists"));
    QCOMPARE(window->labwarn->text(), QStringLiteral("** WARNING **\nNO HEADER"));
    // The same file is read without the window. Both flags are true together, so the "NO HEADER"
    // warning does not mean that the game's details could not be read.
    platform::caseless_index names;
    const loadermod::game_details details = loadermod::read_game_details(loader.dir.path(), "Game One.smc", names);
    QVERIFY(details.headerok && details.noheader);

    double_click_entry(window->File1, 0);
    QVERIFY(messages.shown.empty());
    // Button ids are positions and not the numbers passed on: joystick id 2 gives "-joy4" and save
    // id 1 gives "-sg0". The text "p 2" becomes two arguments after "-PAR2", and the extra
    // settings come last.
    QCOMPARE(fixtures::recorded_arguments(record),
             (std::vector<std::string>{loader.dir / "Game One.smc", "-frame", "4", "-joy4", "-sg0", "-PAR2", "p", "2",
                                       "-last"}));
}

void frmmain_test::start_without_a_selection_asks_for_a_game() {
    loader_place loader;
    rom_image{}.writeto(loader.dir / "a.smc");
    window_tests::message_log messages;
    auto window = loader.open();
    window->cmdstart->click();
    click_entry(window->File1, 0);
    // The filter change clears the selection but leaves the labels alone. The second start must
    // therefore ask again although a title is still on show: the selection decides, not the
    // labels.
    window->comopt->setCurrentIndex(1);
    QCOMPARE(window->labtitle->text(), QStringLiteral("SUPER TEST GAME      "));
    window->cmdstart->click();
    QCOMPARE(messages.prompts(), (QStringList{"Please select a game", "Please select a game"}));
    QCOMPARE(messages.shown.front().caption, QStringLiteral("YAKRO Loader"));
    QCOMPARE(messages.shown.front().buttons, msg_buttons::ok);
}

void frmmain_test::an_unreadable_file_is_reported_and_the_details_stay() {
    loader_place loader;
    rom_image{}.writeto(loader.dir / "a.smc");
    rom_image{}.writeto(loader.dir / "b.smc");
    window_tests::message_log messages;
    auto window = loader.open();
    click_entry(window->File1, 0);
    // The file goes after the list was filled, so its row is still there to click and the read
    // fails. ENOENT is 2, the number in the message. The title of "a.smc" stays, as the failed
    // read must not blank the details.
    std::filesystem::remove(loader.dir / "b.smc");
    click_entry(window->File1, 1);
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].caption, QStringLiteral("Error"));
    QCOMPARE(messages.shown[0].prompt,
             qs("Error #  2 was generated by " + loader.dir / "b.smc" + "\r" + std::strerror(ENOENT)));
    QCOMPARE(window->labtitle->text(), QStringLiteral("SUPER TEST GAME      "));
}

// The picker returns the folder that is open in it, not the one highlighted. OK at once gives
// "games" back, a single click on "sub" still gives "games", and a double click opens "sub" and
// gives "games/sub".
void frmmain_test::the_picker_returns_the_open_directory() {
    loader_place loader;
    std::filesystem::create_directories(loader.dir / "games/sub");
    auto window = loader.open();
    window->txtgamesloc->setText(qs(loader.dir / "games"));
    window_tests::on_modal<frmpick>([](frmpick* picker) { control<QPushButton>(picker, "cmdok")->click(); });
    window->cmdloc[0]->click();
    QCOMPARE(text_bytes(window->txtgamesloc), loader.dir / "games");

    window_tests::on_modal<frmpick>([](frmpick* picker) {
        QListWidget* list = control<QListWidget>(picker, "Dir1");
        // Entries are indented by their depth, so an exact match on "sub" would find nothing; the
        // end of the text is compared instead.
        const auto found = list->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        control<QPushButton>(picker, "cmdok")->click();
    });
    window->cmdloc[0]->click();
    QCOMPARE(text_bytes(window->txtgamesloc), loader.dir / "games");

    window_tests::on_modal<frmpick>([](frmpick* picker) {
        QListWidget* list = control<QListWidget>(picker, "Dir1");
        const auto found = list->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        control<QPushButton>(picker, "cmdok")->click();
    });
    window->cmdloc[0]->click();
    QCOMPARE(text_bytes(window->txtgamesloc), loader.dir / "games/sub");
    QCOMPARE(window->txtgamesloc->text(), qs(loader.dir / "games/sub"));
    QCOMPARE(window->File1->directory(), loader.dir / "games/sub");
    QCOMPARE(window->pick_dialog().pos(), QPoint(228, 158));
}

// Where a dialog stands once it is shown: centring takes the frame into account once the window
// system has told it, at the dialog's first exposure.
QPoint shown_position(QWidget* dialog) {
    // The events are processed after the exposure so that a move made in answer to it has taken
    // effect when the position is read.
    if (!QTest::qWaitForWindowExposed(dialog)) qWarning("the dialog was not exposed");
    QApplication::processEvents();
    return dialog->pos();
}

// The same dialog object is opened twice and left enlarged at (10, 10) the first time. The checks
// at the second opening show that size and place are set anew each time and not carried over.
void frmmain_test::resized_dialogs_reopen_at_their_design_size_and_place() {
    loader_place loader;
    auto window = loader.open();
    for (int opening = 0; opening < 2; ++opening) {
        window_tests::on_modal<frmpick>([&](frmpick* picker) {
            QCOMPARE(picker->size(), QSize(182, 253));
            const QPoint at = shown_position(picker);
            if (opening == 1) QCOMPARE(at, QPoint(228, 158));
            picker->resize(400, 420);
            picker->move(10, 10);
            control<QPushButton>(picker, "cmdcancel")->click();
        });
        window->cmdloc[0]->click();
    }
    QPoint centred;
    for (int opening = 0; opening < 2; ++opening) {
        window_tests::on_modal<frmlist>([&](frmlist* list) {
            QCOMPARE(list->size(), QSize(225, 119));
            const QPoint at = shown_position(list);
            // The place of this centred dialog is not written down as a number. The first opening
            // supplies it and the second has to match.
            if (opening == 0) centred = at;
            QCOMPARE(at, centred);
            list->resize(500, 300);
            list->move(10, 10);
            control<QPushButton>(list, "cmdcancel")->click();
        });
        window->cmdlist->click();
    }
}

// The typed path has spaces at both ends and names nothing. Cancel must hand it back untouched,
// neither trimmed nor replaced by the folder that the picker opened on instead.
void frmmain_test::the_picker_cancel_leaves_pickdir_as_it_was() {
    loader_place loader;
    auto window = loader.open();
    const QString typed = QStringLiteral("  /no such/dir ");
    window->txtyakroloc->setText(typed);
    window_tests::message_log messages;
    window_tests::on_modal<frmpick>([](frmpick* picker) { control<QPushButton>(picker, "cmdcancel")->click(); });
    window->cmdloc[1]->click();
    QCOMPARE(text_bytes(window->txtyakroloc), typed.toStdString());
    QCOMPARE(window->choices().yakrodir, typed.toStdString());
    QCOMPARE(window->txtyakroloc->text(), typed);
    // The emulator directory is checked after Cancel too, so the message is expected even though
    // nothing was chosen.
    QCOMPARE(messages.prompts(), QStringList{"Waring: yakro not found"});

    window->txtgamesloc->setText(QStringLiteral("/nowhere/at all"));
    // Closing the picker's window counts as Cancel.
    window_tests::on_modal<frmpick>([](frmpick* picker) { picker->close(); });
    window->cmdloc[0]->click();
    QCOMPARE(text_bytes(window->txtgamesloc), std::string("/nowhere/at all"));
    QCOMPARE(window->File1->directory(), loader.dir.path());
}

// The path lies below both drives, as "/" holds everything, and the picker has to choose the
// closer one. Switching to "/" then opens the loader's directory and not the root, because open()
// gives that directory to the drive table.
void frmmain_test::the_picker_opens_on_another_drive() {
    loader_place loader;
    fixtures::temp_dir other;
    std::filesystem::create_directories(other / "deep/er");
    auto window = loader.open({"/", other.path()});
    window->txtgamesloc->setText(qs(other / "deep/er"));
    std::string drive;
    window_tests::on_modal<frmpick>([&](frmpick* picker) {
        drive = control<QComboBox>(picker, "Drive1")->currentText().toStdString();
        QCOMPARE(picker->dir1_path(), other / "deep/er");
        control<QComboBox>(picker, "Drive1")->setCurrentIndex(0);
        QCOMPARE(picker->dir1_path(), loader.dir.path());
        control<QPushButton>(picker, "cmdok")->click();
    });
    window->cmdloc[0]->click();
    QCOMPARE(drive, other.path());
    QCOMPARE(text_bytes(window->txtgamesloc), loader.dir.path());
}

void frmmain_test::a_picked_emulator_directory_without_the_program_is_warned() {
    loader_place loader;
    std::filesystem::create_directories(loader.dir / "emu");
    auto window = loader.open();
    window->txtyakroloc->setText(qs(loader.dir / "emu"));
    window_tests::message_log messages;
    window_tests::on_modal<frmpick>([](frmpick* picker) { control<QPushButton>(picker, "cmdok")->click(); });
    window->cmdloc[1]->click();
    QCOMPARE(window->choices().yakrodir, loader.dir / "emu");
    QCOMPARE(messages.prompts(), QStringList{"Waring: yakro not found"});
    // The name in capitals is accepted as the program. The count below stays at 1, so the second
    // pick adds no message.
    write_file(loader.dir / "emu/YAKRO.EXE", "");
    window_tests::on_modal<frmpick>([](frmpick* picker) { control<QPushButton>(picker, "cmdok")->click(); });
    window->cmdloc[1]->click();
    QCOMPARE(messages.shown.size(), std::size_t(1));
}

void frmmain_test::the_picker_opens_when_the_working_directory_is_gone() {
    loader_place loader;
    // The working directory belongs to the whole process, and it can be asked for only while it
    // exists. It is therefore noted first and put back at the end, or later tests would run in a
    // deleted directory.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::string gone = loader.dir / "gone";
    std::filesystem::create_directories(gone);
    window_tests::message_log messages;
    auto window = loader.open();
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    for (const std::size_t index : {0u, 1u}) {
        bool opened = false;
        window_tests::on_modal<frmpick>([&](frmpick* picker) {
            opened = true;
            control<QPushButton>(picker, "cmdcancel")->click();
        });
        window->cmdloc[index]->click();
        QVERIFY(opened);
    }
    std::filesystem::current_path(previous);
}

// Opens the picker item whose directory is path, as a double click does, and presses OK.
void pick_by_double_click(frmpick* picker, const std::string& path) {
    // Rows are told apart by the path bytes kept in the item's data, since the visible text is
    // indented and cannot carry a name that is not UTF-8.
    QListWidget* list = control<QListWidget>(picker, "Dir1");
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toByteArray().toStdString() != path) continue;
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The double click opens the folder and changes the rows, so the search must not go on
        // over them.
        break;
    }
    // Also catches a path that no row held: the loop then ends without a click, and the picker is
    // still on its former folder.
    QCOMPARE(picker->dir1_path(), path);
    control<QPushButton>(picker, "cmdok")->click();
}

void frmmain_test::a_directory_whose_name_is_not_utf8_can_be_chosen() {
    loader_place loader;
    // The bytes E9 and FF do not form valid UTF-8 here. A path turned into a QString and back
    // would come out changed and name no directory, so the bytes are what gets compared in the
    // rest of the test.
    const std::string odd = loader.dir / "caf\xe9 \xff";
    std::filesystem::create_directories(odd);
    rom_image{}.writeto(odd + "/game.smc");
    window_tests::message_log messages;
    auto window = loader.open();

    window_tests::on_modal<frmpick>([&](frmpick* picker) { pick_by_double_click(picker, odd); });
    window->cmdloc[0]->click();
    QCOMPARE(window->File1->directory(), odd);
    QCOMPARE(window->File1->entries(), std::vector<std::string>{"game.smc"});
    // Opening the picker again and cancelling starts from the bytes behind the box. The path must
    // still be the real one after that round trip, and not what the box displays.
    window_tests::on_modal<frmpick>([](frmpick* picker) { control<QPushButton>(picker, "cmdcancel")->click(); });
    window->cmdloc[0]->click();
    QCOMPARE(text_bytes(window->txtgamesloc), odd);
    QCOMPARE(window->File1->directory(), odd);

    window_tests::on_modal<frmpick>([&](frmpick* picker) { pick_by_double_click(picker, odd); });
    window->cmdloc[1]->click();
    QCOMPARE(window->choices().yakrodir, odd);
    window_tests::on_modal<frmpick>([](frmpick* picker) { control<QPushButton>(picker, "cmdcancel")->click(); });
    window->cmdloc[1]->click();
    QCOMPARE(window->choices().yakrodir, odd);
    window->cmdexit->click();
    QVERIFY(read_file(loader.inifile()).find("yakrodir=" + odd + "\r\n") != std::string::npos);
}

// Extra settings written on another system reach the emulator and the file as they were, until
// the user edits them.
void frmmain_test::extra_settings_keep_bytes_that_are_not_utf8() {
    loader_place loader;
    // The single byte E9 is an accented letter in Latin-1 and invalid as UTF-8. It must arrive
    // unchanged in the argument list, where "-x" and the word after it are separate entries.
    const std::string record = loader.recording_emulator("yakro.exe", "txtextra=-x caf\xE9\r\n");
    rom_image{}.writeto(loader.dir / "game.smc");
    window_tests::message_log messages;
    auto window = loader.open();
    QCOMPARE(window->choices().txtextra, std::string("-x caf\xE9"));
    click_entry(window->File1, 0);
    window->cmdstart->click();
    QCOMPARE(fixtures::recorded_arguments(record),
             (std::vector<std::string>{loader.dir / "game.smc", "-x", "caf\xE9"}));
    window->cmdexit->click();
    QVERIFY(read_file(loader.inifile()).find("txtextra=-x caf\xE9\r\n") != std::string::npos);

    auto again = loader.open();
    // Once the text is edited, the new text counts and the stored bytes are dropped. The accented
    // letter is then written as UTF-8, the two bytes C3 A9.
    again->txtextra->setText(QStringLiteral("-y \u00E9"));
    again->cmdexit->click();
    QVERIFY(read_file(loader.inifile()).find("txtextra=-y \xC3\xA9\r\n") != std::string::npos);
}

using fixtures::environment_setting;

void frmmain_test::an_installed_loader_keeps_its_settings_in_the_users_configuration() {
    // Three directories keep the cases apart: one for the program, one for home and one for the
    // configuration. A file in the wrong place can then be told by where it lies.
    fixtures::temp_dir installed, home, config;
    // The user owns home and configuration, and cannot write the loader's directory.
    QCOMPARE(::chown(home.path().c_str(), 65534, 65534), ::geteuid() == 0 ? 0 : -1);
    // Giving a directory away succeeds for root and fails with -1 for others, who own their
    // temporary directories already. Both outcomes are right, so the expected value depends on the
    // user.
    QCOMPARE(::chown(config.path().c_str(), 65534, 65534), ::geteuid() == 0 ? 0 : -1);
    ::chmod(installed.path().c_str(), 0555);
    // The checks report by returning a sentence, and an empty string means that all passed.
    // QVERIFY would not compile here, as its bare return does not fit a lambda that returns a
    // string.
    const std::string problem = fixtures::as_unprivileged(std::function<std::string()>([&]() -> std::string {
        // Both variables have to be set before a window is made, since they decide where its
        // settings live. They last until the lambda ends and so cover the second start as well.
        const environment_setting home_setting("HOME", home.path());
        const environment_setting config_setting("XDG_CONFIG_HOME", config.path());
        window_tests::message_log messages;
        const platform::drive_table drives({"/"}, home.path());
        {
            // The inner block destroys the first window before the second start, so the rate of 7
            // can come only from the file.
            main_view window(installed.path(), drives);
            if (window.File1->directory() != home.path()) return "the first games list is " + window.File1->directory();
            window.HScroll1->setValue(7);
            window.cmdexit->click();
        }
        if (!messages.shown.empty()) return "the save said " + messages.shown.front().prompt.toStdString();
        if (!std::filesystem::exists(config / "yakroload/yakroload.ini"))
            return "no settings file under XDG_CONFIG_HOME";
        if (std::filesystem::exists(installed / "yakroload.ini")) return "a settings file beside the loader";
        frmmain again(installed.path(), drives);
        if (again.choices().frate != 7)
            return "the second start has frame rate " + std::to_string(again.choices().frate);
        return {};
    }));
    ::chmod(installed.path().c_str(), 0755);
    // Compared last because a failed QCOMPARE leaves the function at once, and the directory's
    // mode has to be restored before that.
    QCOMPARE(problem, std::string());
}

void frmmain_test::tab_reaches_the_frame_rate_and_the_arrows_move_it() {
    loader_place loader;
    auto window = loader.open();
    window->activateWindow();
    window->chkefrate->setFocus();
    QTest::keyClick(window->chkefrate, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->HScroll1));
    // The keys go through the scroll bar's own handling: Right raises 1 to 2, Page Down lowers it
    // to 1 again on a horizontal bar, and End jumps to the highest rate, 9. The label and the
    // stored choice must follow without a mouse.
    QTest::keyClick(window->HScroll1, Qt::Key_Right);
    QCOMPARE(window->HScroll1->value(), 2);
    QCOMPARE(window->labfrate->text(), QStringLiteral("2"));
    QCOMPARE(window->choices().frate, 2);
    QTest::keyClick(window->HScroll1, Qt::Key_PageDown);
    QCOMPARE(window->choices().frate, 1);
    QTest::keyClick(window->HScroll1, Qt::Key_End);
    QCOMPARE(window->labfrate->text(), QStringLiteral("9"));
}

void frmmain_test::enter_on_start_and_in_the_games_list_starts_the_game() {
    loader_place loader;
    // The program is named "yakro" without an extension here, which the loader has to accept as
    // well.
    const std::string record = loader.recording_emulator("yakro");
    rom_image{}.writeto(loader.dir / "a.smc");
    rom_image{}.writeto(loader.dir / "b.smc");
    window_tests::message_log messages;
    auto window = loader.open();
    QTest::keyClick(window->cmdstart, Qt::Key_Return);
    QCOMPARE(messages.prompts(), QStringList{"Please select a game"});
    // Cleared so that the empty log further down speaks for the later start alone.
    messages.shown.clear();
    click_entry(window->File1, 0);
    // Down moves the selection from "a.smc" to "b.smc", so the recorded argument shows that Enter
    // starts the row reached by key and not the one clicked.
    QTest::keyClick(window->File1, Qt::Key_Down);
    QTest::keyClick(window->File1, Qt::Key_Return);
    QVERIFY(messages.shown.empty());
    QCOMPARE(fixtures::recorded_arguments(record), std::vector<std::string>{loader.dir / "b.smc"});
}

// The entry a screen reader names when the list takes the focus is the one Enter starts, as a
// double click on it does: it is selected and its details show first.
void frmmain_test::enter_on_the_current_game_not_yet_selected_starts_it_and_space_only_selects() {
    loader_place loader;
    const std::string record = loader.recording_emulator("yakro");
    rom_image{.title = "FIRST GAME"}.writeto(loader.dir / "a.smc");
    rom_image{}.writeto(loader.dir / "b.smc");
    window_tests::message_log messages;
    auto window = loader.open();
    window->activateWindow();
    // A widget gets its focus event only in an active window, and the list makes its first entry
    // current on that event.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->File1->setFocus();
    QApplication::processEvents();
    // Current and selected differ here: list_index() reports the selection, which is still -1,
    // while the current row is already 0.
    QCOMPARE(window->File1->list_index(), -1);
    QCOMPARE(window->File1->currentIndex().row(), 0);
    QTest::keyClick(window->File1, Qt::Key_Return);
    QVERIFY(messages.shown.empty());
    QCOMPARE(window->File1->list_index(), 0);
    QCOMPARE(window->labtitle->text().trimmed(), QStringLiteral("FIRST GAME"));
    QCOMPARE(fixtures::recorded_arguments(record), std::vector<std::string>{loader.dir / "a.smc"});
    // The record of the first start is removed, so that its absence at the end proves that Space
    // started nothing.
    std::filesystem::remove(record);
    // Clearing the selection leaves the current entry where it was, which gives Space a row to
    // select.
    window->File1->clearSelection();
    QTest::keyClick(window->File1, Qt::Key_Space);
    QCOMPARE(window->File1->list_index(), 0);
    QVERIFY(!std::filesystem::exists(record));
}

// Esc in the open drop-down list closes the list and nothing else, leaving the settings file
// as it was; the next Esc exits and saves.
void frmmain_test::esc_closes_the_open_file_type_list_first_and_then_exits() {
    loader_place loader;
    write_file(loader.inifile(), "[yakroLOAD]\r\nfrate=5\r\n");
    auto window = loader.open();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QSignalSpy exits(window.get(), &frmmain::exit_requested);
    window->comopt->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(window->comopt->view()->window()));
    // The key is sent to the list's view, which holds the keyboard while it is open. Sent to the
    // combo box it would test the second Esc instead.
    QTest::keyClick(window->comopt->view(), Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(!window->comopt->view()->isVisible());
    QCOMPARE(exits.count(), 0);
    QCOMPARE(read_file(loader.inifile()), std::string("[yakroLOAD]\r\nfrate=5\r\n"));
    QTest::keyClick(window->comopt, Qt::Key_Escape);
    QCOMPARE(exits.count(), 1);
    // The file written above has no filter line, so finding one proves that this Esc saved.
    QVERIFY(read_file(loader.inifile()).find("filter=0") != std::string::npos);
}

void frmmain_test::a_second_click_on_the_selected_game_reads_it_again() {
    loader_place loader;
    rom_image{.sramsize = 1}.writeto(loader.dir / "game.smc");
    write_file(loader.dir / "game.srm", "");
    auto window = loader.open();
    click_entry(window->File1, 0);
    QCOMPARE(window->labram->text(), QStringLiteral("Saved File Exists"));
    std::filesystem::remove(loader.dir / "game.srm");
    // The selection does not change on this click, so a reaction to changes of selection alone
    // would leave the old text. Reading the game again is what notices the removed file.
    click_entry(window->File1, 0);
    QCOMPARE(window->labram->text(), QStringLiteral("No Saved File Exists"));
}

void frmmain_test::the_picker_ignores_esc_and_enter_and_opens_folders_with_enter() {
    loader_place loader;
    std::filesystem::create_directories(loader.dir / "games/sub");
    auto window = loader.open();
    window->txtgamesloc->setText(qs(loader.dir / "games"));
    bool opened = false;
    window_tests::on_modal<frmpick>([&](frmpick* picker) {
        QTest::keyClick(picker, Qt::Key_Escape);
        QVERIFY2(picker->isVisible(), "Esc closed the picker");
        // Enter must not press OK even while that button has the key, since in the folder list the
        // same key opens a folder.
        QTest::keyClick(control<QPushButton>(picker, "cmdok"), Qt::Key_Return);
        QVERIFY2(picker->isVisible(), "Enter pressed OK");
        const auto found = control<QListWidget>(picker, "Dir1")->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
        QCOMPARE(found.size(), 1);
        control<QListWidget>(picker, "Dir1")->setFocus();
        control<QListWidget>(picker, "Dir1")->setCurrentItem(found[0]);
        QTest::keyClick(control<QListWidget>(picker, "Dir1"), Qt::Key_Return);
        // The result is noted while the picker is open and checked after it has closed, which also
        // fails the test if the handler never ran.
        opened = picker->dir1_path() == loader.dir / "games/sub";
        QVERIFY(picker->isVisible());
        // Cancel after opening "sub" discards the move, so the games box and the list stay on
        // "games".
        control<QPushButton>(picker, "cmdcancel")->click();
    });
    window->cmdloc[0]->click();
    QVERIFY(opened);
    QCOMPARE(text_bytes(window->txtgamesloc), loader.dir / "games");
    QCOMPARE(window->File1->directory(), loader.dir / "games");
}

// Sends a drop of urls to the window, as a desktop's file manager would.
void drop_on(QWidget* window, const QList<QUrl>& urls) {
    // The event keeps just a pointer to this data. It may live on the stack because the event is
    // handled before the function returns.
    QMimeData data;
    data.setUrls(urls);
    // The event is handed over as to a QObject below, where event() is public; in QWidget the same
    // function is protected.
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The application delivers a drop only to the target of a drag in progress, which needs a
    // window system; the window's own event handling is what a real drop reaches.
    static_cast<QObject*>(window)->event(&drop);
}

void frmmain_test::a_dropped_file_or_folder_sets_the_games_list() {
    loader_place loader;
    std::filesystem::create_directories(loader.dir / "games");
    rom_image{.title = "DROPPED GAME"}.writeto(loader.dir / "games/dropped.smc");
    write_file(loader.dir / "games/notes.txt", "not in the SNES list");
    auto window = loader.open();

    // The first three drops are refused and leave the list as it was: an address that is no local
    // file, two items at once even though both exist, and a file that is not there.
    drop_on(window.get(), {QUrl(QStringLiteral("https://example.org/games/dropped.smc"))});
    QCOMPARE(window->File1->directory(), loader.dir.path());
    drop_on(window.get(),
            {QUrl::fromLocalFile(qs(loader.dir / "games/dropped.smc")), QUrl::fromLocalFile(qs(loader.dir.path()))});
    QCOMPARE(window->File1->directory(), loader.dir.path());
    drop_on(window.get(), {QUrl::fromLocalFile(qs(loader.dir / "games/gone.smc"))});
    QCOMPARE(window->File1->directory(), loader.dir.path());

    // A dropped file opens its folder and selects the file, which fills the details just as a
    // click would.
    drop_on(window.get(), {QUrl::fromLocalFile(qs(loader.dir / "games/dropped.smc"))});
    QCOMPARE(window->txtgamesloc->text(), qs(loader.dir / "games"));
    QCOMPARE(window->File1->directory(), loader.dir / "games");
    QCOMPARE(window->File1->filename(), std::string("dropped.smc"));
    QCOMPARE(window->labtitle->text(), QStringLiteral("DROPPED GAME         "));

    // The text file's folder is opened, but the filter does not list the file, so nothing is left
    // selected.
    drop_on(window.get(), {QUrl::fromLocalFile(qs(loader.dir / "games/notes.txt"))});
    QCOMPARE(window->File1->list_index(), -1);
    drop_on(window.get(), {QUrl::fromLocalFile(qs(loader.dir.path()))});
    QCOMPARE(window->File1->directory(), loader.dir.path());
}

int main(int argc, char** argv) { return window_tests::run_tests<frmmain_test>(argc, argv); }

#include "frmmain_test.moc"
