#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "launch/command_line.h"
#include "platform/caseless_index.h"
#include "platform/drives.h"
#include "rom/games_drop.h"
#include "settings/choices.h"
#include "settings/location.h"
#include "ui_frmmain.h"

class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class frmWarn;
class frmabout;
class frmkeys;
class frmlist;
class frmpick;

// The main window: binds its controls to the user's choices, and asks the core for the
// settings, the game details and the start. Like the picker and the list dialog it has a
// sizeable border, unlike the fixed warning and information windows; its controls keep their
// places whatever its size.
class frmmain : public QWidget, private Ui_frmmain {
    Q_OBJECT
   public:
    // Creates and loads the window: reads the settings (beside the loader in loader_dir, or in
    // the user's configuration when that cannot be written) and runs the start-up check, which
    // may show the warning first. The caller shows the window afterwards.
    frmmain(const std::string& loader_dir, platform::drive_table drives, QWidget* parent = nullptr);

    const settings::choices& choices() const { return choices_; }

    // The dialogs, each created at its first use and owned by this window.
    frmWarn& warn_dialog();
    frmpick& pick_dialog();
    frmlist& list_dialog();
    frmkeys& keys_dialog();
    frmabout& about_dialog();

   protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

   signals:
    // Exit has saved the settings; the program ends.
    void exit_requested();

   private:
    QObject* named_control(const char* name) const;
    void bind_choices();
    void show_choices();
    void connect_handlers();

    void load();
    void loadini();
    void saveini();
    void startupcheck();
    void setemudir(const std::string& directory);
    void show_games_dir(const std::string& typed);
    loadermod::selection selected_game() const;
    static std::optional<rom::dropped_games> dropped(const QMimeData* data);

    void file1_click();
    QString spoken_details() const;
    void start_action();
    void comopt_click(int index);
    void txtgamesloc_change();
    void cmdloc_click(int index);
    void hscroll1_change(int value);
    void cmdexit_click();

    // The window variables.
    std::string inifile;
    std::string crlf;
    // The two "<<<" buttons: index 0 chooses the games directory, index 1 the emulator's.
    std::array<QPushButton*, 2> cmdloc{};

    settings::location place_;
    platform::drive_table drives_;
    settings::choices choices_;
    platform::caseless_index games_names_;  // kept between clicks: a large directory is read again only when it changes
    frmWarn* warn_ = nullptr;
    frmpick* pick_ = nullptr;
    frmlist* list_ = nullptr;
    frmkeys* keys_ = nullptr;
    frmabout* about_ = nullptr;
};
