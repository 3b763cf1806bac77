// Renders each window of the loader to a PNG, for reviewing its look. Runs on the offscreen
// platform; the windows show a small generated collection.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>

#include "platform/drives.h"
#include "support/fixtures.h"
#include "ui/filelistbox.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/frmmain.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/looks.h"

namespace {

QString outdir;

void save(QWidget* window, const char* name) { window->grab().save(outdir + QLatin1Char('/') + QLatin1String(name) + ".png"); }

// Grabs the modal window that showing opens, then closes it.
void grabmodal(const char* name, const std::function<void()>& showing) {
    QTimer::singleShot(100, qApp, [name] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            save(dialog, name);
            dialog->done(QDialog::Accepted);
        }
    });
    showing();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    looks::installfontsubstitution();
    QApplication::setFont(looks::sansserif());
    outdir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outdir);

    fixtures::tempdir loader;
    fixtures::romimage{.title = "SUPER MARIO WORLD    "}.writeto(loader / "Super Mario World.smc");
    fixtures::romimage{.title = "ZELDA                ", .sramsize = 4}.writeto(loader / "Zelda.sfc");
    fixtures::romimage{.size = 0x8000, .headeroffset = 0x7FC0, .title = "NOHEADER GAME        "}.writeto(loader / "nohead.smc");
    fixtures::writefile(loader / "readme", "not a rom");
    std::filesystem::create_directories(loader / "roms/more");

    sharedvariables shared;
    frmmain window(shared, loader.path(), platform::drivetable({"/"}, loader.path()));
    window.show();
    window.File1->setlistindex(1);
    QApplication::processEvents();
    save(&window, "frmmain");

    shared.warntext = "\r\n\r\nWarning: yakro directory not found";
    grabmodal("frmWarn", [&] { window.warndialog().showmodal(); });
    shared.pickdir = loader / "roms";
    grabmodal("frmpick", [&] { window.pickdialog().showmodal(); });
    grabmodal("frmlist", [&] { window.listdialog().showmodal(window.File1->directory(), window.File1->entries()); });
    grabmodal("frmkeys", [&] { window.keysdialog().showmodal(); });
    grabmodal("frmabout", [&] { window.aboutdialog().showmodal(); });
    return 0;
}
