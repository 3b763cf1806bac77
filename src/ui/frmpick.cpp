#include "ui/frmpick.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <filesystem>

#include "platform/path.h"
#include "ui/qt_text.h"
#include "ui/screen_reader.h"

namespace {

constexpr int path_role = Qt::UserRole;

// The directories from the drive's root down to path, each with its display name.
std::vector<std::pair<std::string, std::string>> chain(const std::string& drive, const std::string& path) {
    std::vector<std::pair<std::string, std::string>> links{{drive, drive}};
    const std::string below =
        path.size() > drive.size() ? path.substr(drive == "/" ? 1 : drive.size() + 1) : std::string();
    std::string current = drive;
    for (const auto& part : std::filesystem::path(below)) {
        if (part.empty()) continue;
        current = platform::child_path(current, part.string());
        links.emplace_back(current, part.string());
    }
    return links;
}

}  // namespace

frmpick::frmpick(const platform::drive_table& drives, std::string fallback_dir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      drives_(drives),
      fallback_dir_(std::move(fallback_dir)) {
    setupUi(this);
    looks::readable_selections(this);
    setFont(looks::sans_serif());
    for (const auto& drive : drives_.drives()) Drive1->addItem(to_qt(drive), to_bytes(drive));
    describe_by_current_text(Drive1);

    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmpick::drive1_change);
    // A double click and Enter both activate a folder: it opens.
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { set_dir1_path(from_bytes(item->data(path_role))); });
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<std::string> frmpick::choose(const std::string& start) {
    const std::string opened = platform::nearest_directory(start, platform::nearest_directory(fallback_dir_, "/"));
    {
        // The drive list's design setting is the drive of the current directory.
        const QSignalBlocker quiet(Drive1);
        show_drive(drives_.drive_of(platform::working_directory()));
    }
    show_drive(drives_.drive_of(opened));
    set_dir1_path(opened);
    placement_.place(this);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return path_;
}

void frmpick::set_dir1_path(const std::string& directory) {
    path_ = directory;
    Dir1->clear();
    const std::string drive = drives_.drive_of(directory);
    int depth = 0;
    for (const auto& [path, name] : chain(drive, directory)) {
        add_folder(name, path, depth);
        ++depth;
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    for (const auto& name : platform::subdirectories(directory)) {
        add_folder(name, platform::child_path(directory, name), depth);
    }
}

// The depth shows as indentation; a screen reader says the folder's name, then its full path
// (the top of a drive is its own path).
void frmpick::add_folder(const std::string& name, const std::string& path, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + to_qt(name), Dir1);
    item->setData(path_role, to_bytes(path));
    item->setData(Qt::AccessibleTextRole, to_qt(name));
    if (path != name) item->setData(Qt::AccessibleDescriptionRole, to_qt(path));
}

// Neither button answers Esc or Enter: only a click (or Space) on OK or Cancel, or the close
// box, ends the picker.
void frmpick::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void frmpick::show_drive(const std::string& drive) { Drive1->setCurrentIndex(Drive1->findData(to_bytes(drive))); }

void frmpick::drive1_change() {
    const std::string drive = from_bytes(Drive1->currentData());
    set_dir1_path(platform::nearest_directory(drives_.current_directory(drive), drive));
}
