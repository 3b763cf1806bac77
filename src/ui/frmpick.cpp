#include "ui/frmpick.h"

#include <QSignalBlocker>
#include <filesystem>

#include "platform/path.h"
#include "ui/qtext.h"

namespace {

constexpr int pathrole = Qt::UserRole;

// The directories from the drive's root down to path, each with its display name.
std::vector<std::pair<std::string, std::string>> chain(const std::string& drive, const std::string& path) {
    std::vector<std::pair<std::string, std::string>> links{{drive, drive}};
    const std::string below = path.size() > drive.size() ? path.substr(drive == "/" ? 1 : drive.size() + 1) : std::string();
    std::string current = drive;
    for (const auto& part : std::filesystem::path(below)) {
        if (part.empty()) continue;
        current = platform::childpath(current, part.string());
        links.emplace_back(current, part.string());
    }
    return links;
}

}  // namespace

frmpick::frmpick(sharedvariables& shared, const platform::drivetable& drives, std::string loaderdir, QWidget* parent)
    : QDialog(parent), shared_(shared), drives_(drives), loaderdir_(std::move(loaderdir)) {
    setupUi(this);
    setFont(looks::sansserif());
    for (const auto& drive : drives_.drives()) Drive1->addItem(toqt(drive));

    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmpick::drive1_change);
    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        setdir1path(fromqt(item->data(pathrole).toString()));
    });
    connect(cmdok, &QPushButton::clicked, this, &frmpick::cmdok_click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmpick::showmodal() {
    const std::string start = platform::nearestdirectory(shared_.pickdir, platform::nearestdirectory(loaderdir_, "/"));
    {
        // The drive list's design setting is the drive of the current directory.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentText(toqt(drives_.driveof(platform::workingdirectory())));
    }
    Drive1->setCurrentText(toqt(drives_.driveof(start)));
    setdir1path(start);
    placement_.place(this);
    exec();
}

void frmpick::setdir1path(const std::string& directory) {
    path_ = directory;
    Dir1->clear();
    const std::string drive = drives_.driveof(directory);
    int depth = 0;
    for (const auto& [path, name] : chain(drive, directory)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + toqt(name), Dir1);
        item->setData(pathrole, toqt(path));
        ++depth;
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    for (const auto& name : platform::subdirectories(directory)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + toqt(name), Dir1);
        item->setData(pathrole, toqt(platform::childpath(directory, name)));
    }
}

void frmpick::drive1_change() {
    const std::string drive = fromqt(Drive1->currentText());
    setdir1path(platform::nearestdirectory(drives_.currentdirectory(drive), drive));
}

void frmpick::cmdok_click() {
    shared_.pickdir = path_;
    accept();
}
