#include <QApplication>
#include <QStorageInfo>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "messages/loader_arguments.h"
#include "platform/drives.h"
#include "platform/loader_dir.h"
#include "platform/signal_cleanup.h"
#include "ui/frmmain.h"
#include "ui/looks.h"
#include "ui/screen_reader.h"

namespace {

platform::drive_table mounted_drives() {
    std::vector<std::string> mount_points;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) mount_points.push_back(volume.rootPath().toStdString());
    return platform::drive_table(std::move(mount_points), platform::working_directory());
}

// Prints what the arguments asked for and says whether the loader is to run.
std::optional<int> answered(const messages::loader_arguments& arguments) {
    using action = messages::loader_arguments::action;
    if (arguments.what == action::run) return std::nullopt;
    std::FILE* stream = arguments.what == action::wrong_usage ? stderr : stdout;
    const bool printed = std::fputs(arguments.text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
    if (arguments.what == action::wrong_usage) return 2;
    return printed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version need no display: they are answered before the window system is opened.
    if (const auto done = answered(messages::read_loader_arguments(std::vector<std::string>(argv + 1, argv + argc))))
        return *done;
    platform::remove_temporaries_on_fatal_signals();
    QApplication app(argc, argv);
    const QStringList left = QApplication::arguments();
    if (left.size() > 1) return *answered(messages::unknown_loader_argument(left[1].toLocal8Bit().toStdString()));
    looks::install_style();
    looks::install_font_substitution();
    install_screen_reader_focus();
    QApplication::setFont(looks::sans_serif());
    QApplication::setWindowIcon(looks::window_icon());
    // A Wayland compositor matches the window to its desktop entry, and so to its name and icon,
    // by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.yakroloader"));

    frmmain window(platform::loader_directory(), mounted_drives());
    QObject::connect(&window, &frmmain::exit_requested, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
