// What a screen reader and a person's eyes get of the windows: names for every focusable
// control, descriptions for the details, the designed colours on screen, the window buttons.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "support/fixtures.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/frmmain.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/message_box.h"
#include "window_tests.h"

using window_tests::control;

namespace {

// The names of the focusable controls below node that show, each after the name of the group
// it is heard in, and the object names of those without one (a combo box's hidden popup list is
// no control of the window).
void collect_names(QAccessibleInterface* node, QStringList& names, QStringList& unnamed) {
    if (node->state().invisible) return;
    if (node->state().focusable && node->object() && node->object()->isWidgetType()) {
        const QString name = node->text(QAccessible::Name);
        if (name.trimmed().isEmpty())
            unnamed << node->object()->objectName();
        else
            names << node->parent()->text(QAccessible::Name) + QLatin1Char('/') + name;
    }
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i)) collect_names(child, names, unnamed);
}

// The loader's main window, whose dialogs the tests look at as well.
struct loader_window {
    fixtures::temp_dir dir;
    window_tests::main_view window{dir.path(), platform::drive_table({"/"}, dir.path())};
};

QWidget* window_named(frmmain& main, const QString& name) {
    if (name == QStringLiteral("frmmain")) return &main;
    if (name == QStringLiteral("frmWarn")) return &main.warn_dialog();
    if (name == QStringLiteral("frmpick")) return &main.pick_dialog();
    if (name == QStringLiteral("frmlist")) return &main.list_dialog();
    if (name == QStringLiteral("frmkeys")) return &main.keys_dialog();
    return &main.about_dialog();
}

QColor pixel_of(const QImage& image, QWidget* window, QWidget* control, QPoint within) {
    return image.pixelColor(control->mapTo(window, within));
}

}  // namespace

class access_test : public QObject {
    Q_OBJECT
   private slots:
    void every_focusable_control_has_a_name_of_its_own_data();
    void every_focusable_control_has_a_name_of_its_own();
    void the_names_are_those_a_person_reads();
    void the_details_are_described_by_their_captions();
    void the_selected_game_is_described_by_its_details();
    void a_folder_of_the_picker_is_named_and_described_by_its_path();
    void the_designed_colours_show_on_screen();
    void the_sizeable_windows_have_maximise_and_the_fixed_ones_none();
    void the_focused_control_wears_a_ring_that_shows();
    void keys_typed_right_after_tab_reach_the_box_in_order();
    void text_stays_readable_under_a_dark_palette();
    void a_message_boxs_button_wears_its_focus_ring_whole();
    void a_selection_reads_at_full_contrast_in_the_users_colours_data();
    void a_selection_reads_at_full_contrast_in_the_users_colours();
    void the_current_game_is_outlined_before_any_is_selected();
};

void access_test::every_focusable_control_has_a_name_of_its_own_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmmain", "frmWarn", "frmpick", "frmlist", "frmkeys", "frmabout"})
        QTest::newRow(name) << name;
}

void access_test::every_focusable_control_has_a_name_of_its_own() {
    QFETCH(QString, window);
    loader_window loader;
    QWidget* shown = window_named(loader.window, window);
    shown->show();
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(root);
    QStringList names, unnamed;
    collect_names(root, names, unnamed);
    QVERIFY(!names.isEmpty());
    QCOMPARE(unnamed.join(QLatin1Char(',')), QString());
    QStringList unique = names;
    unique.removeDuplicates();
    QCOMPARE(names.size(), unique.size());
    shown->hide();
}

void access_test::the_names_are_those_a_person_reads() {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    const auto name = [](QObject* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    QCOMPARE(name(w.txtsram), QStringLiteral("SRAM"));
    QCOMPARE(name(w.txtyakroloc), QStringLiteral("YAKRO' Loc."));
    QCOMPARE(name(w.File1), QStringLiteral("Games"));
    QCOMPARE(name(w.HScroll1), QStringLiteral("Frame rate"));
    QCOMPARE(name(w.cmdloc[0]), QStringLiteral("Choose games directory"));
    QCOMPARE(name(w.cmdloc[1]), QStringLiteral("Choose emulator directory"));
    QCOMPARE(w.cmdloc[1]->text(), QStringLiteral("<<<"));
    // A radio button is heard by its caption inside its group, whose name is the box's title.
    for (const auto& [group, title] : {std::pair{w.optjoy, "Joystick"}, std::pair{w.optsg, "Save Game"}}) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(group->button(0));
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("None"));
        QVERIFY(button->relations(QAccessible::Label).isEmpty());
        QCOMPARE(button->parent()->parent()->text(QAccessible::Name), QString::fromLatin1(title));
        QCOMPARE(button->parent()->parent()->childCount(), 1);
        QVERIFY(button->parent()->text(QAccessible::Name) != QString::fromLatin1(title));
    }
    QCOMPARE(name(w.chkint), QStringLiteral("Interleved ROM"));
    QCOMPARE(w.chkint->text(), QStringLiteral(" Interleved ROM"));
    // A combo box is heard by its label, then its current text, which its description holds.
    const auto label = [](QObject* control) {
        const auto labels = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
        return labels.size() == 1 ? labels.front().first->text(QAccessible::Name) : QString();
    };
    const auto description = [](QObject* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
    };
    auto* drive = control<QComboBox>(&w.pick_dialog(), "Drive1");
    QCOMPARE(label(w.comopt), QStringLiteral("File type"));
    QCOMPARE(label(drive), QStringLiteral("Drive"));
    QCOMPARE(description(drive), QStringLiteral("/"));
    w.comopt->setCurrentIndex(1);
    QCOMPARE(description(w.comopt), QStringLiteral("All Files (*.*)"));
    QCOMPARE(name(control<QListWidget>(&w.pick_dialog(), "Dir1")), QStringLiteral("Folders"));
    QCOMPARE(name(control<QLineEdit>(&w.list_dialog(), "txtfilename")), QStringLiteral("File name"));
}

void access_test::the_details_are_described_by_their_captions() {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    const std::pair<QLabel*, const char*> details[] = {{w.labtitle, "Title"},
                                                       {w.labtype, "Rom Type"},
                                                       {w.labsize, "Size"},
                                                       {w.labssize, "SRAM Size"},
                                                       {w.labram, "Backup RAM"}};
    w.labtitle->setText(QStringLiteral("A GAME"));
    for (const auto& [label, caption] : details) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(node->text(QAccessible::Description), QString::fromLatin1(caption));
        QCOMPARE(node->text(QAccessible::Name), label->text());
    }
}

// What a screen reader says of an entry after its name.
QString item_description(QAbstractItemView* view, int row) {
    return QAccessible::queryAccessibleInterface(view)->tableInterface()->cellAt(row, 0)->text(
        QAccessible::Description);
}

void access_test::the_selected_game_is_described_by_its_details() {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    fixtures::rom_image{.title = "HILDA"}.writeto(loader.dir / "hilda.sfc");
    fixtures::write_file(loader.dir / "zulu.smc", std::string(0x8200, '\x01'));
    w.File1->set_directory(loader.dir.path());
    w.File1->set_list_index(0);
    QCOMPARE(item_description(w.File1, 0),
             QStringLiteral("Title: HILDA. Rom Type: ROM and Save RAM. Size: 8 MBits. SRAM Size: 64 Kbits. "
                            "Backup RAM: No Saved File Exists"));
    w.File1->set_list_index(1);
    QVERIFY(item_description(w.File1, 1).endsWith(QStringLiteral(". ** WARNING ** Probably not SNES")));
    QCOMPARE(item_description(w.File1, 0), QString());  // only the selected game is described
}

void access_test::a_folder_of_the_picker_is_named_and_described_by_its_path() {
    loader_window loader;
    frmpick& picker = loader.window.pick_dialog();
    std::filesystem::create_directories(loader.dir / "frontier/deep");
    picker.set_dir1_path(loader.dir / "frontier");
    auto* folders = control<QListWidget>(&picker, "Dir1");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(folders);
    const int last = folders->count() - 1;
    QAccessibleInterface* deep = list->tableInterface()->cellAt(last, 0);
    QCOMPARE(deep->text(QAccessible::Name), QStringLiteral("deep"));
    QCOMPARE(deep->text(QAccessible::Description), QString::fromStdString(loader.dir / "frontier/deep"));
    QVERIFY(folders->item(last)->text().startsWith(QLatin1Char(' ')));  // the depth shows as before
    QCOMPARE(list->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("/"));
    QCOMPARE(list->tableInterface()->cellAt(0, 0)->text(QAccessible::Description), QString());
}

void access_test::the_designed_colours_show_on_screen() {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage main = w.grab().toImage();
    const QColor cyan(0, 255, 255), teal(0, 128, 128), button(0, 192, 192);
    QCOMPARE(pixel_of(main, &w, w.comopt, {20, 11}), cyan);
    QCOMPARE(pixel_of(main, &w, w.cmdloc[1], {6, 12}), button);
    QCOMPARE(pixel_of(main, &w, w.Frame1, {4, 345}), teal);
    QCOMPARE(pixel_of(main, &w, w.Frame2, {200, 140}), teal);
    QCOMPARE(pixel_of(main, &w, w.Frame3, {60, 60}), teal);  // a frame inside a frame
    QCOMPARE(pixel_of(main, &w, w.labtitle, {160, 11}), cyan);

    frmpick& picker = w.pick_dialog();
    picker.show();
    const QImage pick = picker.grab().toImage();
    QCOMPARE(pixel_of(pick, &picker, control<QComboBox>(&picker, "Drive1"), {80, 11}), cyan);
    QCOMPARE(pixel_of(pick, &picker, control<QGroupBox>(&picker, "Frame1"), {3, 200}), teal);
    picker.hide();
}

void access_test::the_sizeable_windows_have_maximise_and_the_fixed_ones_none() {
    loader_window loader;
    for (QWidget* dialog :
         {static_cast<QWidget*>(&loader.window.pick_dialog()), static_cast<QWidget*>(&loader.window.list_dialog())}) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY2(flags.testFlag(Qt::WindowMinimizeButtonHint), qPrintable(dialog->objectName()));
        QVERIFY2(flags.testFlag(Qt::WindowMaximizeButtonHint), qPrintable(dialog->objectName()));
        QVERIFY2(flags.testFlag(Qt::WindowCloseButtonHint), qPrintable(dialog->objectName()));
    }
    const Qt::WindowFlags warning = loader.window.warn_dialog().windowFlags();
    QVERIFY(!warning.testFlag(Qt::WindowCloseButtonHint));
    // A window whose size is fixed offers no maximise.
    for (QWidget* fixed :
         {static_cast<QWidget*>(&loader.window.warn_dialog()), static_cast<QWidget*>(&loader.window.keys_dialog()),
          static_cast<QWidget*>(&loader.window.about_dialog())}) {
        QCOMPARE(fixed->minimumSize(), fixed->maximumSize());
        QVERIFY2(!fixed->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), qPrintable(fixed->objectName()));
    }
}

// Two pixels of black, then one of white, just outside the control that has the focus; none
// around it once the focus has moved on.
void access_test::the_focused_control_wears_a_ring_that_shows() {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QColor black(0, 0, 0), white(255, 255, 255);
    for (QWidget* control : std::initializer_list<QWidget*>{w.comopt, w.HScroll1, w.cmdstart, w.txtextra, w.chkint}) {
        control->setFocus();
        QApplication::processEvents();
        const QImage focused = w.grab().toImage();
        const int middle = control->height() / 2;
        QCOMPARE(pixel_of(focused, &w, control, {-3, middle}), black);
        QCOMPARE(pixel_of(focused, &w, control, {-2, middle}), black);
        QCOMPARE(pixel_of(focused, &w, control, {-1, middle}), white);
        w.cmdexit->setFocus();
        QApplication::processEvents();
        const QImage moved = w.grab().toImage();
        QVERIFY2(pixel_of(moved, &w, control, {-2, middle}) != black, qPrintable(control->objectName()));
    }
}

// With a screen reader listening, a text box handles its focus a turn of the event loop late, so
// that the focus is told first; keys that come before then (typed at full speed after Tab) wait
// for it: the box selects its old text, and the keys replace it, whole and in order.
void access_test::keys_typed_right_after_tab_reach_the_box_in_order() {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtpatch1->setText(QStringLiteral("old text"));
    w.txtsram->setFocus();
    QApplication::processEvents();
    const std::unique_ptr<QObject> listened = screen_reader_focus([] { return true; });
    qApp->installEventFilter(listened.get());
    QTest::keyClick(w.txtsram, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.txtpatch1);
    QVERIFY(!w.txtpatch1->hasSelectedText());  // its focus-in is held back
    QTest::keyClicks(w.txtpatch1, QStringLiteral("q1wertyuiop"));
    QApplication::processEvents();
    QCOMPARE(w.txtpatch1->text(), QStringLiteral("q1wertyuiop"));
}

// The contrast of two colours as WCAG 2 measures it, from 1 to 21.
double contrast(const QColor& first, const QColor& second) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double one = luminance(first), other = luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// The contrast of an area's text with its background: the background is the area's most common
// colour, the text the colour that stands out most from it.
double text_contrast(const QImage& area) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) ++counts[area.pixel(x, y)];
    const QColor background(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first);
    double most = 1;
    for (const auto& [colour, count] : counts) most = std::max(most, contrast(QColor(colour), background));
    return most;
}

// A dark colour scheme (light text on dark ground), as KDE's Breeze Dark or qt6ct's "darker" give.
QPalette dark_palette() {
    QPalette dark;
    const QColor ground(49, 54, 59), field(35, 38, 41), light(239, 240, 241);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase}) dark.setColor(role, ground);
    dark.setColor(QPalette::Base, field);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        dark.setColor(role, light);
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    return dark;
}

// The main window with two games, the first selected, and both location boxes filled.
struct filled_window {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    filled_window() {
        fixtures::rom_image{.title = "HILDA"}.writeto(loader.dir / "hilda.sfc");
        fixtures::rom_image{.title = "ZULU"}.writeto(loader.dir / "zulu.smc");
        w.File1->set_directory(loader.dir.path());
        w.File1->set_list_index(0);
        w.txtgamesloc->setText(QStringLiteral("/home/me/games"));
        w.txtyakroloc->setText(QStringLiteral("/home/me/yakro"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    QImage row(int index) const {
        return w.File1->viewport()->grab().toImage().copy(w.File1->visualRect(w.File1->model()->index(index, 0)));
    }
};

QImage inside(QWidget* control, int margin) {
    return control->grab().toImage().copy(control->rect().adjusted(margin, margin, -margin, -margin));
}

// Wherever a form gives a control its cyan (or the "<<<" button its light teal), the text on it is
// the designed black, and a selected entry reads at full contrast, whatever the colour scheme.
void access_test::text_stays_readable_under_a_dark_palette() {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark_palette());
    {
        filled_window filled;
        window_tests::main_view& w = filled.w;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.txtgamesloc, w.txtyakroloc, control<QLabel>(&w, "labtitle"), control<QLabel>(&w, "labtype"),
                 control<QLabel>(&w, "labsize"), control<QLabel>(&w, "labssize"), control<QLabel>(&w, "labram")})
            QVERIFY2(text_contrast(inside(control, 3)) >= 4.5, qPrintable(control->objectName()));
        // The combo box's text, left of its arrow; the "<<<" button's caption.
        QVERIFY(text_contrast(w.comopt->grab().toImage().copy(4, 4, w.comopt->width() / 2, w.comopt->height() - 8)) >=
                4.5);
        QVERIFY(text_contrast(inside(w.cmdloc[1], 4)) >= 4.5);
        QVERIFY(text_contrast(filled.row(1)) >= 4.5);
        QVERIFY(text_contrast(filled.row(0)) >= 4.5);
        double chart = 0;
        window_tests::on_modal<frmkeys>([&](frmkeys* keys) {
            chart = text_contrast(inside(control<QLabel>(keys, "labkeys"), 3));
            control<QPushButton>(keys, "cmdok")->click();
        });
        w.keys_dialog().show_modal();
        QVERIFY(chart >= 4.5);
    }
    QApplication::setPalette(before);
}

// The ring around a message box's focused OK shows on all four sides, not clipped by the row of
// buttons that holds it.
void access_test::a_message_boxs_button_wears_its_focus_ring_whole() {
    loader_window loader;
    loader.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loader.window));
    QStringList missing{QStringLiteral("no message box")};
    window_tests::on_modal<QMessageBox>([&](QMessageBox* box) {
        auto* ok = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
        ok->setFocus();
        QApplication::processEvents();
        const QImage shown = box->grab().toImage();
        const int x = ok->width() / 2, y = ok->height() / 2;
        missing.clear();
        const std::pair<const char*, QPoint> sides[] = {
            {"left", {-2, y}}, {"right", {ok->width() + 1, y}}, {"top", {x, -2}}, {"bottom", {x, ok->height() + 1}}};
        for (const auto& [side, point] : sides)
            if (pixel_of(shown, box, ok, point) != QColor(Qt::black)) missing << QString::fromLatin1(side);
        ok->click();
    });
    plain_message(&loader.window, QStringLiteral("Please select a game"));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

namespace {

// A high-contrast scheme: white on black, with a yellow selection in black.
QPalette high_contrast_palette() {
    QPalette palette;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        palette.setColor(role, Qt::black);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(255, 255, 0));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// Light text on dark grey, with an orange selection in black.
QPalette orange_on_dark_palette() {
    QPalette palette = dark_palette();
    palette.setColor(QPalette::Highlight, QColor(255, 140, 0));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// The current entry of a list as the screen shows it.
QImage current_entry(QAbstractItemView* view) {
    return view->viewport()->grab().toImage().copy(view->visualRect(view->currentIndex()));
}

QColor most_common_colour(const QImage& area) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) ++counts[area.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

}  // namespace

void access_test::a_selection_reads_at_full_contrast_in_the_users_colours_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("kept");
    QTest::newRow("default") << QApplication::palette() << false;
    QTest::newRow("high contrast") << high_contrast_palette() << true;
    QTest::newRow("orange on dark") << orange_on_dark_palette() << true;
}

// The selected game, the selected file type of the open drop-down list and the picker's open
// folder: each in the user's selection colours where they read at 4.5:1, else in a pair that does.
void access_test::a_selection_reads_at_full_contrast_in_the_users_colours() {
    QFETCH(QPalette, palette);
    QFETCH(bool, kept);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    {
        filled_window filled;
        window_tests::main_view& w = filled.w;
        filled.w.comopt->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(w.comopt->view()->window()));
        frmpick& picker = w.pick_dialog();
        picker.set_dir1_path(filled.loader.dir.path());
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* folders = control<QListWidget>(&picker, "Dir1");
        for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{w.File1, w.comopt->view(), folders}) {
            QVERIFY2(list->selectionModel()->isSelected(list->currentIndex()), qPrintable(list->objectName()));
            const QImage entry = current_entry(list);
            QVERIFY2(text_contrast(entry) >= 4.5, qPrintable(list->objectName()));
            if (kept) QCOMPARE(most_common_colour(entry), palette.color(QPalette::Highlight));
        }
        picker.hide();
        w.comopt->hidePopup();
    }
    QApplication::setPalette(before);
}

// Before anything is selected, the entry a screen reader names is outlined in a colour that shows
// on the list's cyan at 3:1 or more; so it is after the folder changes.
void access_test::the_current_game_is_outlined_before_any_is_selected() {
    loader_window loader;
    window_tests::main_view& w = loader.window;
    const fixtures::temp_dir other;
    for (const std::string& folder : {loader.dir.path(), other.path()}) {
        fixtures::rom_image{.title = "HILDA"}.writeto(folder + "/hilda.sfc");
        fixtures::rom_image{.title = "ZULU"}.writeto(folder + "/zulu.smc");
    }
    w.File1->set_directory(loader.dir.path());
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.File1->setFocus();
    for (const std::string& folder : {loader.dir.path(), other.path()}) {
        w.txtgamesloc->setText(QString::fromStdString(folder));
        w.File1->setFocus();
        QApplication::processEvents();
        QCOMPARE(w.File1->list_index(), -1);
        QVERIFY(w.File1->currentIndex().isValid());
        const QImage entry = current_entry(w.File1);
        const QColor cyan(0, 255, 255);
        QCOMPARE(most_common_colour(entry), cyan);
        for (const QPoint edge : {QPoint(0, entry.height() / 2), QPoint(1, entry.height() / 2),
                                  QPoint(entry.width() / 2, 0), QPoint(entry.width() / 2, entry.height() - 1)})
            QVERIFY2(contrast(entry.pixelColor(edge), cyan) >= 3, qPrintable(QString::fromStdString(folder)));
    }
}

int main(int argc, char** argv) { return window_tests::run_tests<access_test>(argc, argv); }

#include "access_test.moc"
