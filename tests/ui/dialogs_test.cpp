#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "rom/gameslist.h"
#include "support/fixtures.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/looks.h"
#include "uitesting.h"

using fixtures::readfile;
using fixtures::romimage;
using fixtures::writefile;

namespace {

// The games directory of the tests, with the list file's directory as the current one.
struct listplace {
    fixtures::tempdir dir;
    std::filesystem::path previous = std::filesystem::current_path();
    listplace() {
        std::filesystem::create_directories(dir / "games");
        romimage{.title = "FIRST GAME"}.writeto(dir / "games/first.smc");
        romimage{.size = 0x8000, .headeroffset = 0x7FC0, .title = "SECOND GAME"}.writeto(dir / "games/second.sfc");
        writefile(dir / "games/notes.txt", "not a rom at all");
        std::filesystem::current_path(dir.path());
    }
    ~listplace() { std::filesystem::current_path(previous); }
    std::vector<std::string> entries(std::int16_t filter) const { return games::gameslist(dir / "games", filter); }
};

std::string toollist(const std::string& directory, bool all, const std::string& output) {
    QStringList arguments{QStringLiteral("list"), QStringLiteral("--force"), QStringLiteral("--output"), QString::fromStdString(output)};
    if (all) arguments << QStringLiteral("--all");
    arguments << QString::fromStdString(directory);
    QProcess tool;
    tool.start(QStringLiteral(YAKROTOOL_PATH), arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return "yakrotool failed";
    return readfile(output);
}

// Opens the dialog, lets answer act on it, and says whether the dialog was still open after it.
bool runlistdialog(frmlist& dialog, const listplace& place, std::int16_t filter, const std::function<void(frmlist*)>& answer) {
    bool stillopen = false;
    uitesting::onmodal<frmlist>([&](frmlist* shown) {
        answer(shown);
        stillopen = shown->isVisible();
        if (stillopen) shown->cmdcancel->click();
    });
    dialog.showmodal(place.dir / "games", place.entries(filter));
    return stillopen;
}

}  // namespace

class dialogstest : public QObject {
    Q_OBJECT
private slots:
    void the_list_equals_what_the_tool_writes_data();
    void the_list_equals_what_the_tool_writes();
    void the_overwrite_question_keeps_or_replaces_the_file();
    void a_failing_name_is_told_and_the_dialog_stays_open_data();
    void a_failing_name_is_told_and_the_dialog_stays_open();
    void the_key_chart_and_about_texts_stand_exactly_once();
};

void dialogstest::the_list_equals_what_the_tool_writes_data() {
    QTest::addColumn<int>("filter");
    QTest::newRow("SNES patterns") << 0;
    QTest::newRow("all files") << 1;
}

void dialogstest::the_list_equals_what_the_tool_writes() {
    QFETCH(int, filter);
    listplace place;
    uitesting::messagelog messages;
    frmlist dialog;
    bool focused = false;
    const bool stillopen = runlistdialog(dialog, place, static_cast<std::int16_t>(filter), [&](frmlist* shown) {
        focused = shown->focusWidget() == shown->txtfilename;
        QCOMPARE(shown->txtfilename->text(), QStringLiteral("sneslist.txt"));
        shown->cmdok->click();
    });
    QVERIFY(!stillopen);
    QVERIFY(focused);
    QCOMPARE(messages.prompts(), QStringList{"sneslist.txt created"});
    QCOMPARE(messages.shown[0].caption, QStringLiteral("FINISHED"));
    QCOMPARE(readfile(place.dir / "sneslist.txt"), toollist(place.dir / "games", filter == 1, place.dir / "tool.txt"));
}

void dialogstest::the_overwrite_question_keeps_or_replaces_the_file() {
    listplace place;
    writefile(place.dir / "old.txt", "the old list\r\n");
    uitesting::messagelog messages;
    frmlist dialog;
    messages.answers = {msgresult::cancel};
    const bool stillopen = runlistdialog(dialog, place, 0, [](frmlist* shown) {
        shown->txtfilename->setText(QStringLiteral("old.txt"));
        shown->cmdok->click();
        QCOMPARE(shown->txtfilename->text(), QStringLiteral("old.txt"));
    });
    QVERIFY(stillopen);
    QCOMPARE(readfile(place.dir / "old.txt"), std::string("the old list\r\n"));
    QCOMPARE(messages.shown.size(), std::size_t(1));
    const messagerequest& question = messages.shown[0];
    QCOMPARE(question.prompt, QStringLiteral("old.txt already exists !\r\nDo you wish to overwrite ?"));
    QCOMPARE(question.caption, QStringLiteral("DECIDE NOW"));
    QCOMPARE(question.buttons, msgbuttons::okcancel);
    QCOMPARE(question.icon, msgicon::stop);
    QCOMPARE(question.defaultbutton, msgresult::cancel);

    messages.shown.clear();
    messages.answers = {msgresult::ok};
    runlistdialog(dialog, place, 0, [](frmlist* shown) {
        QCOMPARE(shown->txtfilename->text(), QStringLiteral("sneslist.txt"));
        shown->txtfilename->setText(QStringLiteral("old.txt"));
        shown->cmdok->click();
    });
    QCOMPARE(messages.prompts().last(), QStringLiteral("old.txt created"));
    QCOMPARE(readfile(place.dir / "old.txt"), toollist(place.dir / "games", false, place.dir / "tool.txt"));
}

void dialogstest::a_failing_name_is_told_and_the_dialog_stays_open_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing directory") << "missing/list.txt" << "The list file missing/list.txt could not be written:\r\nNo such file or directory";
    QTest::newRow("a directory") << "adir" << "The list file adir could not be written:\r\nIs a directory";
    QTest::newRow("empty") << "" << "The list file  could not be written:\r\nNo file name was given";
    QTest::newRow("wildcard") << "*.txt" << "The list file *.txt could not be written:\r\nA file name may not hold the wildcards * or ?";
}

void dialogstest::a_failing_name_is_told_and_the_dialog_stays_open() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    listplace place;
    std::filesystem::create_directory(place.dir / "adir");
    uitesting::messagelog messages;
    frmlist dialog;
    const bool stillopen = runlistdialog(dialog, place, 0, [&](frmlist* shown) {
        shown->txtfilename->setText(name);
        shown->cmdok->click();
        QCOMPARE(shown->txtfilename->text(), name);
    });
    QVERIFY(stillopen);
    QCOMPARE(messages.prompts(), QStringList{message});
}

void dialogstest::the_key_chart_and_about_texts_stand_exactly_once() {
    frmkeys keys;
    frmabout about;
    const QString keytext = QStringLiteral("KEYS\n\nESC = Exit Emulation\nC = Select\nV = Start\nD = A\nX = B\nS = X\nZ = Y\nL = Top Left\nE = Top Right");
    const QString abouttext = QStringLiteral("YAKRO Loader v0.6\nby\nyakroloader@users.example.org\nhttps://yakroloader.example.org/\n++FREEWARE++");
    for (int opening = 0; opening < 2; ++opening) {
        uitesting::onmodal<frmkeys>([&](frmkeys* shown) {
            QCOMPARE(shown->labkeys->text(), keytext);
            QCOMPARE(shown->focusWidget(), static_cast<QWidget*>(shown->cmdok));
            QTest::keyClick(shown, Qt::Key_Escape);
            QVERIFY(shown->isVisible());
            if (opening == 1) QCOMPARE(shown->pos(), QPoint(191, 130));
            shown->cmdok->click();
        });
        keys.showmodal();
        uitesting::onmodal<frmabout>([&](frmabout* shown) {
            QCOMPARE(shown->lababout->text(), abouttext);
            QVERIFY(!shown->Image1->pixmap().isNull());
            QCOMPARE(shown->Image1->pixmap().size(), QSize(237, 154));
            QTest::keyClick(shown, Qt::Key_Escape);
            QVERIFY(shown->isVisible());
            if (opening == 1) QCOMPARE(shown->pos(), QPoint(326, 144));
            QTest::keyClick(shown->cmdok, Qt::Key_Return);
        });
        about.showmodal();
    }
}

int main(int argc, char** argv) { return uitesting::runtests<dialogstest>(argc, argv); }

#include "dialogs_test.moc"
