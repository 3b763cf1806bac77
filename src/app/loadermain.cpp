/*
 * Starts the loader's window: the Qt application, its style and font are set up first, then the
 * window is built from the loader's directory and the mounted drives, and the event loop runs
 * until the window asks to quit.
 */
#include <QApplication>
#include <QStorageInfo>

#include "platform/drives.h"
#include "platform/loaderdir.h"
#include "ui/frmmain.h"
#include "ui/looks.h"

namespace {

platform::drivetable mounteddrives() {
    std::vector<std::string> mountpoints;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) mountpoints.push_back(volume.rootPath().toStdString());
    return platform::drivetable(std::move(mountpoints), platform::workingdirectory());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    looks::installfontsubstitution();
    QApplication::setFont(looks::sansserif());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/yakroload.png")));

    // Declared before the window that is built with it, so it is destroyed after the window.
    sharedvariables shared;
    frmmain window(shared, platform::loaderdirectory(), mounteddrives());
    // Queued, so that quit runs from the event loop once the emitting code has returned.
    QObject::connect(&window, &frmmain::exitrequested, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
