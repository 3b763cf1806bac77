#include "ui/frmmain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QShortcut>

#include "launch/start_action.h"
#include "launch/startupcheck.h"
#include "messages/loader_messages.h"
#include "platform/dir_search.h"
#include "platform/path.h"
#include "product.h"
#include "rom/game_details.h"
#include "rom/games_list.h"
#include "rom/header_probe.h"
#include "settings/location.h"
#include "settings/setting_table.h"
#include "settings/settings.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/looks.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/screen_reader.h"

namespace {

// Numbers a group's buttons from 0 in the form's order, the values the choices count in.
void number_buttons(QButtonGroup* group) {
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int i = 0; i < buttons.size(); ++i) group->setId(buttons[i], i);
}

// Shows a number in its control: a tick, a button of a group, an entry of a list or a position.
void show_number(QObject* control, std::int16_t value) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value == 1);
    } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        if (QAbstractButton* button = group->button(value)) button->setChecked(true);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setCurrentIndex(value);
    } else if (auto* bar = qobject_cast<QAbstractSlider*>(control)) {
        bar->setValue(value);
    }
}

// A control bound to a choice: every change of the control, by the user or by code, writes it.
void bind_number(QObject* control, std::int16_t& choice, QObject* context) {
    const auto write = [&choice](int value) { choice = static_cast<std::int16_t>(value); };
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QObject::connect(box, &QCheckBox::toggled, context, [write](bool checked) { write(checked ? 1 : 0); });
    } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        QObject::connect(group, &QButtonGroup::idToggled, context, [write](int id, bool checked) {
            if (checked) write(id);
        });
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        QObject::connect(list, &QComboBox::currentIndexChanged, context, write);
    } else if (auto* bar = qobject_cast<QAbstractSlider*>(control)) {
        QObject::connect(bar, &QAbstractSlider::valueChanged, context, write);
    }
}

// The box gives the bytes it was set from until its text is edited (see set_text_bytes).
void bind_text(QLineEdit* box, std::string& choice, QObject* context) {
    QObject::connect(box, &QLineEdit::textChanged, context, [box, &choice] { choice = text_bytes(box); });
}

// An open drop-down list claims Esc from the window's shortcut, so that Esc closes the list, as
// in every other program, and does not also exit.
class escape_stays_in_list : public QObject {
   public:
    using QObject::QObject;

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        event->accept();
        return true;
    }
};

void keep_escape_in_open_list(QComboBox* box) { box->view()->installEventFilter(new escape_stays_in_list(box)); }

}  // namespace

frmmain::frmmain(const std::string& loader_dir, platform::drive_table drives, QWidget* parent)
    : QWidget(parent), place_(settings::locate_settings(loader_dir)), drives_(std::move(drives)) {
    setupUi(this);
    looks::readable_selections(this);
    setWindowTitle(QString::fromLatin1(product::name));
    setFont(looks::sans_serif());
    // The form keeps whole points only.
    looks::point_size(File1, 9.75);
    looks::point_size(labwarn, 9.75);
    looks::point_size(cmdstart, 13.5);
    looks::point_size(labfrate, 13.5);
    cmdloc = {cmdloc0, cmdloc1};
    for (QButtonGroup* group : {optmode, optjoy, optromt, optsg}) number_buttons(group);
    File1->set_pattern(rom::design_pattern);
    describe_by_current_text(comopt);
    bind_choices();
    connect_handlers();
    looks::centreform(this);
    load();
}

QObject* frmmain::named_control(const char* name) const { return findChild<QObject*>(QLatin1StringView(name)); }

void frmmain::bind_choices() {
    for (const settings::setting& entry : settings::setting_table()) {
        if (!entry.control || !entry.control_sets_it) continue;
        if (entry.kind == settings::setting_kind::number)
            bind_number(named_control(entry.control), choices_.*entry.number, this);
        else
            bind_text(qobject_cast<QLineEdit*>(named_control(entry.control)), choices_.*entry.text, this);
    }
    for (const settings::command_line_text& entry : settings::command_line_texts())
        bind_text(qobject_cast<QLineEdit*>(named_control(entry.control)), choices_.*entry.text, this);
}

void frmmain::show_choices() {
    for (const settings::setting& entry : settings::setting_table()) {
        if (!entry.control) continue;
        if (entry.kind == settings::setting_kind::number)
            show_number(named_control(entry.control), choices_.*entry.number);
        else
            set_text_bytes(qobject_cast<QLineEdit*>(named_control(entry.control)), choices_.*entry.text);
    }
    show_games_dir(choices_.gamesdir);
    set_text_bytes(txtgamesloc, File1->directory());
}

void frmmain::connect_handlers() {
    connect(File1, &file_list_box::click, this, &frmmain::file1_click);
    connect(File1, &file_list_box::double_click, this, &frmmain::start_action);
    connect(cmdstart, &QPushButton::clicked, this, &frmmain::start_action);
    connect(comopt, &QComboBox::currentIndexChanged, this, &frmmain::comopt_click);
    connect(txtgamesloc, &QLineEdit::textChanged, this, &frmmain::txtgamesloc_change);
    connect(cmdloc[0], &QPushButton::clicked, this, [this] { cmdloc_click(0); });
    connect(cmdloc[1], &QPushButton::clicked, this, [this] { cmdloc_click(1); });
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmmain::hscroll1_change);
    connect(cmdlist, &QPushButton::clicked, this,
            [this] { list_dialog().show_modal(File1->directory(), File1->entries()); });
    connect(cmdkeys, &QPushButton::clicked, this, [this] { keys_dialog().show_modal(); });
    connect(cmdabout, &QPushButton::clicked, this, [this] { about_dialog().show_modal(); });
    connect(cmdexit, &QPushButton::clicked, this, &frmmain::cmdexit_click);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cmdexit, &QPushButton::click);
    keep_escape_in_open_list(comopt);
}

void frmmain::load() {
    crlf = "\r\n";
    loadini();
    // The form's caption " 1" is the number as a sign-position format shows it; from here on
    // the label shows plain digits, as the scroll bar's handler sets them.
    labfrate->setText(QString::number(choices_.frate));
    startupcheck();
}

void frmmain::loadini() {
    inifile = place_.inifile;
    const settings::loaded_settings loaded = settings::load_settings(inifile, place_.fallback_dir);
    choices_ = loaded.values;
    if (!loaded.problem) plain_message(this, to_qt(messages::settings_not_read(inifile, loaded.problem)));
    show_choices();
}

void frmmain::saveini() {
    const settings::save_result saved = settings::saveini(choices_, inifile);
    if (!saved.ok()) plain_message(this, to_qt(messages::settings_not_saved(inifile, saved.refused, saved.status)));
}

void frmmain::startupcheck() {
    const auto message = loadermod::startup_warning(choices_.yakrodir, choices_.warnyakro);
    if (!message) return;
    choices_.warnyakro = loadermod::warnyakro_after(warn_dialog().ask(loadermod::warntext_for(*message)));
}

void frmmain::setemudir(const std::string& directory) {
    choices_.yakrodir = directory;
    set_text_bytes(txtyakroloc, directory);
    if (const auto message = loadermod::setemudir_message(choices_.yakrodir)) plain_message(this, to_qt(*message));
}

// However the folder was typed, the list, the ROM path and the saved setting hold one form of it.
void frmmain::show_games_dir(const std::string& typed) {
    const std::string directory = platform::without_trailing_separators(typed);
    File1->set_directory(directory);
    choices_.gamesdir = directory;
}

loadermod::selection frmmain::selected_game() const {
    return {File1->list_index(), File1->directory(), File1->filename()};
}

void frmmain::file1_click() {
    const loadermod::game_details details =
        loadermod::read_game_details(File1->directory(), File1->filename(), games_names_);
    if (!details.status) {
        const std::string path = platform::join_path(File1->directory(), File1->filename());
        message_box(this, {to_qt(loadermod::read_error_message(path, details.status)),
                           QString::fromLatin1(loadermod::read_error_title)});
        return;
    }
    labtitle->setText(title_to_qt(details.labtitle));
    labtype->setText(to_qt(details.labtype));
    labsize->setText(to_qt(details.labsize));
    labssize->setText(to_qt(details.labssize));
    labram->setText(to_qt(details.labram));
    labwarn->setText(with_line_breaks(details.labwarn));
    File1->describe_selected(spoken_details());
}

// The details as a listener hears them from the games list: each with its caption, then the
// warning when there is one.
QString frmmain::spoken_details() const {
    QStringList parts;
    for (const QLabel* detail : {labtitle, labtype, labsize, labssize, labram})
        parts << detail->accessibleDescription() + QStringLiteral(": ") + detail->text().trimmed();
    if (!labwarn->text().isEmpty()) parts << labwarn->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    return parts.join(QStringLiteral(". "));
}

void frmmain::start_action() {
    if (const platform::Status started = loadermod::start_action(choices_, selected_game()); !started)
        plain_message(this, to_qt(started.reason()));
}

void frmmain::comopt_click(int index) { File1->set_pattern(rom::pattern_for(static_cast<std::int16_t>(index))); }

void frmmain::txtgamesloc_change() {
    const std::string directory = text_bytes(txtgamesloc);
    if (platform::is_existing_directory(directory)) show_games_dir(directory);
}

// A cancelled picker hands back the directory it was opened on, as typed in the box.
void frmmain::cmdloc_click(int index) {
    const std::string start = text_bytes(index == 0 ? txtgamesloc : txtyakroloc);
    const std::string picked = pick_dialog().choose(start).value_or(start);
    if (index == 1) {
        setemudir(picked);
        return;
    }
    set_text_bytes(txtgamesloc, picked);
    if (platform::is_existing_directory(picked)) show_games_dir(picked);
}

void frmmain::hscroll1_change(int value) { labfrate->setText(QString::number(value)); }

void frmmain::cmdexit_click() {
    saveini();
    emit exit_requested();
}

// One local file or directory that exists; several paths, a remote address or a path that is
// gone are no drop for the games list.
std::optional<rom::dropped_games> frmmain::dropped(const QMimeData* data) {
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile()) return std::nullopt;
    return rom::games_for_drop(QFile::encodeName(data->urls().front().toLocalFile()).toStdString());
}

void frmmain::dragEnterEvent(QDragEnterEvent* event) {
    if (dropped(event->mimeData())) event->acceptProposedAction();
}

// A dropped directory becomes the games directory as if typed; a dropped file's directory does,
// and the file is then selected when the games list shows it.
void frmmain::dropEvent(QDropEvent* event) {
    const auto games = dropped(event->mimeData());
    if (!games) return;
    event->acceptProposedAction();
    set_text_bytes(txtgamesloc, games->directory);
    File1->select_name(games->filename);
}

frmWarn& frmmain::warn_dialog() {
    if (!warn_) warn_ = new frmWarn(this);
    return *warn_;
}

frmpick& frmmain::pick_dialog() {
    if (!pick_) pick_ = new frmpick(drives_, place_.fallback_dir, this);
    return *pick_;
}

frmlist& frmmain::list_dialog() {
    if (!list_) list_ = new frmlist(this);
    return *list_;
}

frmkeys& frmmain::keys_dialog() {
    if (!keys_) keys_ = new frmkeys(this);
    return *keys_;
}

frmabout& frmmain::about_dialog() {
    if (!about_) about_ = new frmabout(this);
    return *about_;
}
