#include <QApplication>
#include <QStorageInfo>

#include "platform/drives.h"
#include "platform/loader_dir.h"
#include "ui/frmmain.h"
#include "ui/looks.h"

namespace {

platform::drive_table mounted_drives() {
    std::vector<std::string> mount_points;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) mount_points.push_back(volume.rootPath().toStdString());
    return platform::drive_table(std::move(mount_points), platform::working_directory());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    looks::install_style();
    looks::install_font_substitution();
    QApplication::setFont(looks::sans_serif());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/yakroload.png")));

    shared_variables shared;
    frmmain window(shared, platform::loader_directory(), mounted_drives());
    QObject::connect(&window, &frmmain::exit_requested, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
