// Shows the main window and then each dialog beside it, for loader_on_wayland.sh to read from the
// protocol log which window each dialog names as its parent, and with --stay for
// dialog_decorations.sh to read their hints on X until it is ended. Ends with status 1 when a
// window is not shown within the bound.
#include <QApplication>
#include <QTest>

#include "platform/drives.h"
#include "support/fixtures.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/frmmain.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/looks.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    looks::install_style();
    fixtures::temp_dir dir;
    frmmain window(dir.path(), platform::drive_table({"/"}, dir.path()));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 30000)) return 1;
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{&window.warn_dialog(), &window.pick_dialog(), &window.list_dialog(),
                                         &window.keys_dialog(), &window.about_dialog()}) {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog, 30000)) return 1;
    }
    return app.arguments().contains(QStringLiteral("--stay")) ? QApplication::exec() : 0;
}
