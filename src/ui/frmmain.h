#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "launch/cmdline.h"
#include "platform/caselessindex.h"
#include "platform/drives.h"
#include "settings/choices.h"
#include "ui/sharedvariables.h"
#include "ui_frmmain.h"

class frmWarn;
class frmabout;
class frmkeys;
class frmlist;
class frmpick;

// The main window: binds its controls to the user's choices, and asks the core for the
// settings, the game details and the start.
class frmmain : public QWidget, public Ui_frmmain {
    Q_OBJECT
public:
    // Creates and loads the window: reads the settings beside the loader and runs the start-up
    // check, which may show the warning first. The caller shows the window afterwards.
    frmmain(sharedvariables& shared, std::string loaderdir, platform::drivetable drives, QWidget* parent = nullptr);

    // The window variables.
    std::string inifile;
    std::string crlf;
    const settings::choices& choices() const { return choices_; }

    // The two "<<<" buttons: index 0 chooses the games directory, index 1 the emulator's.
    std::array<QPushButton*, 2> cmdloc;

    // The dialogs, each created at its first use and owned by this window.
    frmWarn& warndialog();
    frmpick& pickdialog();
    frmlist& listdialog();
    frmkeys& keysdialog();
    frmabout& aboutdialog();

signals:
    // Exit has saved the settings; the program ends.
    void exitrequested();

private:
    void bindchoices();
    void connecthandlers();

    void load();
    void loadini();
    void saveini();
    void startupcheck();
    void setemudir();
    void showgamesdir(const std::string& directory);
    loadermod::selection selectedgame() const;

    void file1_click();
    void startaction();
    void comopt_click(int index);
    void txtgamesloc_change(const QString& text);
    void cmdloc_click(int index);
    void hscroll1_change(int value);
    void cmdexit_click();

    sharedvariables& shared_;
    std::string loaderdir_;
    platform::drivetable drives_;
    settings::choices choices_;
    platform::caselessindex gamesnames_;  // kept between clicks: a large directory is read again only when it changes
    frmWarn* warn_ = nullptr;
    frmpick* pick_ = nullptr;
    frmlist* list_ = nullptr;
    frmkeys* keys_ = nullptr;
    frmabout* about_ = nullptr;
};
