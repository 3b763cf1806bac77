// Renders each window of the loader to a PNG, for reviewing its look. Runs on the offscreen
// platform; the windows show a small generated collection at a fixed path, so that the same
// build renders the same pictures byte for byte. Given a large collection as its second
// argument, it also renders the list dialog's progress bar while it lists that.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/drives.h"
#include "rom/games_list.h"
#include "support/fixtures.h"
#include "ui/file_list_box.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/frmmain.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/looks.h"
#include "ui/message_box.h"
#include "window_tests.h"

using window_tests::control;

namespace {

QString out_dir;

// The games shown: always the same path and the same files.
class collection {
   public:
    collection() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/roms/more");
    }
    ~collection() { std::filesystem::remove_all(root); }
    collection(const collection&) = delete;
    collection& operator=(const collection&) = delete;
    std::string path() const { return root; }
    std::string operator/(const std::string& name) const { return root + "/" + name; }

   private:
    const std::string root = "/tmp/yakroshots/games";
};

void save(QWidget* window, const char* name) {
    window->grab().save(out_dir + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// Grabs the modal window that showing opens, then closes it.
void grab_modal(const char* name, const std::function<void()>& showing) {
    QTimer::singleShot(100, qApp, [name] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            save(dialog, name);
            dialog->done(QDialog::Accepted);
        }
    });
    showing();
}

// Starts the list of a large collection and grabs the dialog once its progress bar shows.
void grab_list_progress(frmmain& window, const std::string& collection) {
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, qApp, [watch] {
        auto* dialog = qobject_cast<frmlist*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (control<QLineEdit>(dialog, "txtfilename")->text() == QStringLiteral("sneslist.txt")) {
            control<QLineEdit>(dialog, "txtfilename")
                ->setText(QDir::temp().filePath(QStringLiteral("yakroshots-list.txt")));
            // Clicked from its own event, so that this watch goes on firing while the list runs.
            QTimer::singleShot(0, control<QPushButton>(dialog, "cmdok"), &QPushButton::click);
        } else if (control<QProgressBar>(dialog, "progress")->isVisible()) {
            save(dialog, "frmlist-progress");
            watch->stop();
        }
    });
    watch->start(20);
    // Slowed, so that the bar shows however fast the disk is.
    window.list_dialog().after_each_file = [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); };
    set_message_handler([](QWidget*, const message_request&) { return msg_result::ok; });
    window.list_dialog().show_modal(collection, rom::games_list(collection, 0));
    set_message_handler({});
    window.list_dialog().after_each_file = {};
    QFile::remove(QDir::temp().filePath(QStringLiteral("yakroshots-list.txt")));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    looks::install_style();
    looks::install_font_substitution();
    QApplication::setFont(looks::sans_serif());
    out_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out_dir);

    const collection loader;
    fixtures::rom_image{.title = "SUPER MARIO WORLD    "}.writeto(loader / "Super Mario World.smc");
    fixtures::rom_image{.title = "ZELDA                ", .sramsize = 4}.writeto(loader / "Zelda.sfc");
    fixtures::rom_image{.size = 0x8000, .header_offset = 0x7FC0, .title = "NOHEADER GAME        "}.writeto(
        loader / "nohead.smc");
    fixtures::write_file(loader / "readme", "not a rom");

    window_tests::main_view window(loader.path(), platform::drive_table({"/"}, loader.path()));
    window.show();
    window.File1->set_list_index(2);
    QApplication::processEvents();
    save(&window, "frmmain");

    grab_modal("frmWarn", [&] { window.warn_dialog().ask("\r\n\r\nWarning: yakro directory not found"); });
    grab_modal("frmpick", [&] { window.pick_dialog().choose(loader / "roms"); });
    grab_modal("frmlist", [&] { window.list_dialog().show_modal(window.File1->directory(), window.File1->entries()); });
    grab_modal("frmkeys", [&] { window.keys_dialog().show_modal(); });
    grab_modal("frmabout", [&] { window.about_dialog().show_modal(); });
    if (argc > 2) grab_list_progress(window, argv[2]);
    return 0;
}
