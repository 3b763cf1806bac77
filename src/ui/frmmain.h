#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/drives.h"
#include "ui/sharedvariables.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class filelistbox;
class frmWarn;
class frmabout;
class frmkeys;
class frmlist;
class frmpick;

// The main window: binds its controls to the settings, the game details and the start action,
// all of which the core decides.
class frmmain : public QWidget {
    Q_OBJECT
public:
    // Creates and loads the window: reads the settings beside the loader and runs the start-up
    // check, which may show the warning first. The caller shows the window afterwards.
    frmmain(sharedvariables& shared, std::string loaderdir, platform::drivetable drives, QWidget* parent = nullptr);
    ~frmmain() override;

    // The window variables.
    std::string inifile;
    std::string yakrodir;
    std::string crlf;
    std::int16_t warnyakro = 0;
    std::int16_t filter = 0;
    std::int16_t joy = 0;
    std::int16_t romt = 0;
    std::int16_t mode = 0;
    std::int16_t sg = 0;
    std::int16_t frate = 0;

    filelistbox* File1;
    QComboBox* comopt;
    QLineEdit* txtgamesloc;
    std::array<QPushButton*, 2> cmdloc;
    QLabel* labtitle;
    QLabel* labtype;
    QLabel* labsize;
    QLabel* labssize;
    QLabel* labram;
    QLabel* labwarn;
    QPushButton* cmdstart;
    QButtonGroup* optmode;
    QButtonGroup* optjoy;
    QButtonGroup* optromt;
    QButtonGroup* optsg;
    QCheckBox* chkefrate;
    QScrollBar* HScroll1;
    QLabel* labfrate;
    QCheckBox* chkint;
    QCheckBox* chkapu;
    QCheckBox* chkapu2;
    QLineEdit* txtsram;
    QLineEdit* txtpatch1;
    QLineEdit* txtpatch2;
    QLineEdit* txtpar1;
    QLineEdit* txtpar2;
    QLineEdit* txtpar3;
    QLineEdit* txtextra;
    QLineEdit* txtyakroloc;
    QPushButton* cmdabout;
    QPushButton* cmdkeys;
    QPushButton* cmdlist;
    QPushButton* cmdexit;

    // The dialogs, one instance each for the whole run.
    frmWarn& warndialog();
    frmpick& pickdialog();
    frmlist& listdialog();
    frmkeys& keysdialog();
    frmabout& aboutdialog();

signals:
    // Exit has saved the settings; the program ends.
    void exitrequested();

private:
    void buildgamescolumn();
    void builddetailscolumn();
    void buildoptionscolumn();
    void buildbottomrow();
    void connecthandlers();

    void load();
    void loadini();
    void saveini();
    void startupcheck();
    void setemudir();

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
    std::unique_ptr<frmWarn> warn_;
    std::unique_ptr<frmpick> pick_;
    std::unique_ptr<frmlist> list_;
    std::unique_ptr<frmkeys> keys_;
    std::unique_ptr<frmabout> about_;
};
