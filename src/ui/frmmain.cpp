#include "ui/frmmain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

#include "launch/startaction.h"
#include "launch/startupcheck.h"
#include "platform/dirsearch.h"
#include "platform/path.h"
#include "rom/gamedetails.h"
#include "rom/gameslist.h"
#include "rom/headerprobe.h"
#include "settings/settings.h"
#include "ui/filelistbox.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/looks.h"
#include "ui/messagebox.h"
#include "ui/qtext.h"

namespace {

constexpr const char* designpattern = "*.smc;*.sfc;*.swc";

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    return looks::named(new QGroupBox(caption, parent), name, geometry);
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    return looks::named(new QLabel(caption, parent), name, geometry);
}

// A captioned data label of the details panel: bold caption above a cyan box.
QLabel* detail(QWidget* parent, const char* captionname, const QString& caption, const char* name, int top) {
    label(parent, captionname, caption, QRect(8, top, 169, 16))->setFont(looks::sansserif(8.25, true));
    QLabel* data = label(parent, name, QString(), QRect(8, top + 16, 169, 22));
    data->setFrameStyle(QFrame::Box | QFrame::Plain);
    looks::background(data, looks::cyan);
    return data;
}

QLineEdit* textbox(QWidget* parent, const char* name, QRect geometry) { return looks::named(new QLineEdit(parent), name, geometry); }

// An option-button group: the buttons stacked top to bottom (or left to right), ids from 0.
QButtonGroup* optiongroup(QWidget* parent, const QStringList& captions, QPoint first, QPoint step, int width) {
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], parent);
        button->setGeometry(first.x() + step.x() * i, first.y() + step.y() * i, width, 18);
        group->addButton(button, i);
    }
    return group;
}

void selectbutton(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

std::int16_t tickstate(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

frmmain::frmmain(sharedvariables& shared, std::string loaderdir, platform::drivetable drives, QWidget* parent)
    : QWidget(parent), shared_(shared), loaderdir_(std::move(loaderdir)), drives_(std::move(drives)) {
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("YAKRO Loader"));
    setWindowIcon(QIcon(QStringLiteral(":/yakroload.png")));
    resize(633, 395);
    looks::background(this, looks::teal);
    setFont(looks::sansserif());
    buildgamescolumn();
    builddetailscolumn();
    buildoptionscolumn();
    buildbottomrow();
    connecthandlers();
    looks::centreform(this);
    load();
}

frmmain::~frmmain() = default;

void frmmain::buildgamescolumn() {
    QGroupBox* column = frame(this, "Frame1", QString(), QRect(0, 0, 193, 355));
    File1 = looks::named(new filelistbox(column), "File1", QRect(8, 10, 177, 252));
    File1->setFont(looks::sansserif(9.75));
    looks::base(File1, looks::cyan);
    File1->setpattern(designpattern);
    comopt = looks::named(new QComboBox(column), "comopt", QRect(8, 268, 177, 22));
    comopt->addItems({QString::fromLatin1(games::snescaption), QString::fromLatin1(games::allcaption)});
    comopt->setCurrentIndex(-1);
    looks::base(comopt, looks::cyan);
    looks::background(comopt, looks::cyan);
    label(column, "Label5", QStringLiteral("Games Location"), QRect(8, 298, 110, 20));
    cmdloc[0] = looks::named(new QPushButton(QStringLiteral("<<<"), column), "cmdloc0", QRect(128, 294, 57, 25));
    cmdloc[0]->setFont(looks::sansserif(12));
    txtgamesloc = textbox(column, "txtgamesloc", QRect(8, 324, 177, 24));
    looks::base(txtgamesloc, looks::cyan);
}

void frmmain::builddetailscolumn() {
    QGroupBox* column = frame(this, "Frame6", QString(), QRect(188, 0, 185, 355));
    labtitle = detail(column, "Label4", QStringLiteral("Title"), "labtitle", 8);
    labtype = detail(column, "Label2", QStringLiteral("Rom Type"), "labtype", 50);
    labsize = detail(column, "Label8", QStringLiteral("Size"), "labsize", 92);
    labssize = detail(column, "Label3", QStringLiteral("SRAM Size"), "labssize", 134);
    labram = detail(column, "Label9", QStringLiteral("Backup RAM"), "labram", 176);
    labwarn = label(column, "labwarn", QString(), QRect(8, 220, 169, 44));
    labwarn->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    labwarn->setFont(looks::sansserif(9.75, true));
    looks::textcolour(labwarn, looks::red);
    cmdstart = looks::named(new QPushButton(QStringLiteral("Start YAKRO"), column), "cmdstart", QRect(8, 296, 169, 50));
    cmdstart->setFont(looks::sansserif(13.5, false, true));
}

void frmmain::buildoptionscolumn() {
    QGroupBox* column = frame(this, "Frame2", QString(), QRect(368, 0, 265, 355));

    QGroupBox* video = frame(column, "Frame10", QStringLiteral("Video Mode"), QRect(4, 4, 80, 100));
    optmode = optiongroup(video, {QStringLiteral("ModeX"), QStringLiteral("Vesa"), QStringLiteral("Vesa2"), QStringLiteral("Vesa640")},
                          {6, 18}, {0, 20}, 72);
    QGroupBox* joystick = frame(column, "Frame4", QStringLiteral("Joystick"), QRect(88, 4, 84, 100));
    optjoy = optiongroup(joystick, {QStringLiteral("None"), QStringLiteral("2 Button"), QStringLiteral("4 Button")}, {6, 18}, {0, 20}, 76);
    QGroupBox* romtype = frame(column, "Frame9", QStringLiteral("ROM Type"), QRect(176, 4, 84, 100));
    optromt = optiongroup(romtype, {QStringLiteral("Auto"), QStringLiteral("NTCS"), QStringLiteral("PAL")}, {6, 18}, {0, 20}, 76);

    QGroupBox* framerate = frame(column, "Frame3", QStringLiteral("Frame Rate"), QRect(4, 106, 130, 64));
    chkefrate = looks::named(new QCheckBox(QStringLiteral("Enable option"), framerate), "chkefrate", QRect(6, 16, 104, 18));
    chkefrate->setLayoutDirection(Qt::RightToLeft);
    HScroll1 = looks::named(new QScrollBar(Qt::Horizontal, framerate), "HScroll1", QRect(6, 40, 86, 17));
    HScroll1->setRange(1, 9);
    HScroll1->setValue(1);
    HScroll1->setPageStep(1);
    HScroll1->setTracking(false);
    labfrate = label(framerate, "labfrate", QStringLiteral(" 1"), QRect(96, 34, 30, 26));
    labfrate->setFont(looks::sansserif(13.5));

    QGroupBox* other = frame(column, "Frame11", QStringLiteral("Other"), QRect(138, 106, 122, 64));
    chkint = looks::named(new QCheckBox(QStringLiteral(" Interleved ROM"), other), "chkint", QRect(6, 14, 112, 16));
    chkapu = looks::named(new QCheckBox(QStringLiteral(" APU"), other), "chkapu", QRect(6, 30, 112, 16));
    chkapu2 = looks::named(new QCheckBox(QStringLiteral("APU2"), other), "chkapu2", QRect(6, 46, 112, 16));

    QGroupBox* savegame = frame(column, "Frame12", QStringLiteral("Save Game"), QRect(4, 172, 256, 38));
    optsg = optiongroup(savegame, {QStringLiteral("None"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, {8, 16}, {62, 0}, 56);
    selectbutton(optsg, 0);

    const auto filebox = [&](const char* labelname, const char* caption, const char* boxname, int left, int top) {
        label(column, labelname, QString::fromLatin1(caption), QRect(left, top + 2, 44, 20));
        return textbox(column, boxname, QRect(left + 44, top, 84, 22));
    };
    txtsram = filebox("Label6", "SRAM", "txtsram", 4, 214);
    txtpatch1 = filebox("Label7", "PATCH1", "txtpatch1", 4, 238);
    txtpatch2 = filebox("Label10", "PATCH2", "txtpatch2", 4, 262);
    txtpar1 = filebox("Label11", "PAR1", "txtpar1", 134, 214);
    txtpar2 = filebox("Label12", "PAR2", "txtpar2", 134, 238);
    txtpar3 = filebox("Label13", "PAR3", "txtpar3", 134, 262);

    QGroupBox* extra = frame(column, "Frame8", QStringLiteral("Extra Settings"), QRect(4, 286, 256, 40));
    txtextra = textbox(extra, "txtextra", QRect(6, 14, 244, 22));

    label(column, "Label1", QStringLiteral("YAKRO' Loc."), QRect(4, 332, 66, 20));
    txtyakroloc = textbox(column, "txtyakroloc", QRect(70, 329, 140, 24));
    looks::base(txtyakroloc, looks::cyan);
    cmdloc[1] = looks::named(new QPushButton(QStringLiteral("<<<"), column), "cmdloc1", QRect(213, 329, 47, 24));
    cmdloc[1]->setFont(looks::sansserif(12));
    QPalette buttonpalette = cmdloc[1]->palette();
    buttonpalette.setColor(QPalette::Button, looks::lightteal);
    cmdloc[1]->setPalette(buttonpalette);
}

void frmmain::buildbottomrow() {
    cmdabout = looks::named(new QPushButton(QStringLiteral("?"), this), "cmdabout", QRect(8, 363, 40, 26));
    cmdkeys = looks::named(new QPushButton(QStringLiteral("Keys"), this), "cmdkeys", QRect(54, 363, 70, 26));
    cmdlist = looks::named(new QPushButton(QStringLiteral("Create List"), this), "cmdlist", QRect(130, 363, 100, 26));
    cmdexit = looks::named(new QPushButton(QStringLiteral("Exit"), this), "cmdexit", QRect(545, 363, 80, 26));
    for (QPushButton* button : {cmdabout, cmdkeys, cmdlist, cmdexit}) button->setAutoDefault(false);
}

void frmmain::connecthandlers() {
    connect(File1, &filelistbox::click, this, &frmmain::file1_click);
    connect(File1, &filelistbox::doubleclick, this, &frmmain::startaction);
    connect(cmdstart, &QPushButton::clicked, this, &frmmain::startaction);
    connect(comopt, &QComboBox::currentIndexChanged, this, &frmmain::comopt_click);
    connect(txtgamesloc, &QLineEdit::textChanged, this, &frmmain::txtgamesloc_change);
    connect(cmdloc[0], &QPushButton::clicked, this, [this] { cmdloc_click(0); });
    connect(cmdloc[1], &QPushButton::clicked, this, [this] { cmdloc_click(1); });
    const auto store = [this](QButtonGroup* group, std::int16_t& variable) {
        connect(group, &QButtonGroup::idToggled, this, [&variable](int id, bool checked) {
            if (checked) variable = static_cast<std::int16_t>(id);
        });
    };
    store(optmode, mode);
    store(optjoy, joy);
    store(optromt, romt);
    store(optsg, sg);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmmain::hscroll1_change);
    connect(cmdlist, &QPushButton::clicked, this, [this] { listdialog().showmodal(File1->directory(), File1->entries()); });
    connect(cmdkeys, &QPushButton::clicked, this, [this] { keysdialog().showmodal(); });
    connect(cmdabout, &QPushButton::clicked, this, [this] { aboutdialog().showmodal(); });
    connect(cmdexit, &QPushButton::clicked, this, &frmmain::cmdexit_click);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cmdexit, &QPushButton::click);
}

void frmmain::load() {
    crlf = "\r\n";
    loadini();
    comopt->setCurrentIndex(filter);
    labfrate->setText(QString::number(frate));
    HScroll1->setValue(frate);
    startupcheck();
}

void frmmain::loadini() {
    inifile = settings::inifilefor(loaderdir_);
    const settings::values stored = settings::loadini(inifile, loaderdir_);
    yakrodir = stored.yakrodir;
    warnyakro = stored.warnyakro;
    txtextra->setText(toqt(stored.txtextra));
    chkint->setChecked(stored.chkint == 1);
    chkapu->setChecked(stored.chkapu == 1);
    chkapu2->setChecked(stored.chkapu2 == 1);
    chkefrate->setChecked(stored.chkefrate == 1);
    frate = stored.frate;
    filter = stored.filter;
    joy = stored.joy;
    romt = stored.romt;
    mode = stored.mode;
    sg = stored.sg;
    selectbutton(optjoy, joy);
    selectbutton(optromt, romt);
    selectbutton(optmode, mode);
    selectbutton(optsg, sg);
    File1->setdirectory(stored.gamesdir);
    txtyakroloc->setText(toqt(yakrodir));
    txtgamesloc->setText(toqt(File1->directory()));
}

void frmmain::saveini() {
    settings::values current;
    current.yakrodir = yakrodir;
    current.warnyakro = warnyakro;
    current.gamesdir = File1->directory();
    current.txtextra = fromqt(txtextra->text());
    current.chkint = tickstate(chkint);
    current.chkapu = tickstate(chkapu);
    current.chkapu2 = tickstate(chkapu2);
    current.chkefrate = tickstate(chkefrate);
    current.frate = frate;
    current.filter = filter;
    current.joy = joy;
    current.romt = romt;
    current.mode = mode;
    current.sg = sg;
    const platform::Status saved = settings::saveini(current, inifile);
    if (!saved) plainmessage(this, toqt("The settings could not be saved to " + inifile + ":\r\n" + saved.reason));
}

void frmmain::startupcheck() {
    const auto message = loadermod::startupwarning(yakrodir, warnyakro);
    if (!message) return;
    shared_.warntext = loadermod::warntextfor(*message);
    warndialog().showmodal();
    warnyakro = loadermod::warnyakroafter(shared_.nowarn);
}

void frmmain::setemudir() {
    yakrodir = shared_.pickdir;
    txtyakroloc->setText(toqt(shared_.pickdir));
    if (const auto message = loadermod::setemudirmessage(yakrodir)) plainmessage(this, toqt(*message));
}

void frmmain::file1_click() {
    const loadermod::gamedetails details = loadermod::readgamedetails(File1->directory(), File1->filename());
    if (!details.status) {
        const std::string path = platform::joinpath(File1->directory(), File1->filename());
        messagebox(this, {toqt(loadermod::readerrormessage(path, details.status)), QString::fromLatin1(loadermod::readerrortitle)});
        return;
    }
    labtitle->setText(titletoqt(details.labtitle));
    labtype->setText(toqt(details.labtype));
    labsize->setText(toqt(details.labsize));
    labssize->setText(toqt(details.labssize));
    labram->setText(toqt(details.labram));
    labwarn->setText(withlinebreaks(details.labwarn));
    shared_.headerok = details.headerok;
    shared_.noheader = details.noheader;
}

void frmmain::startaction() {
    loadermod::launchchoices choices;
    choices.selectedindex = File1->listindex();
    choices.gamesdir = File1->directory();
    choices.selectedname = File1->filename();
    choices.yakrodir = yakrodir;
    choices.chkefrate = tickstate(chkefrate);
    choices.chkint = tickstate(chkint);
    choices.chkapu = tickstate(chkapu);
    choices.chkapu2 = tickstate(chkapu2);
    choices.labfrate = fromqt(labfrate->text());
    choices.joy = joy;
    choices.romt = romt;
    choices.mode = mode;
    choices.sg = sg;
    choices.txtsram = fromqt(txtsram->text());
    choices.txtpatch1 = fromqt(txtpatch1->text());
    choices.txtpatch2 = fromqt(txtpatch2->text());
    choices.txtpar1 = fromqt(txtpar1->text());
    choices.txtpar2 = fromqt(txtpar2->text());
    choices.txtpar3 = fromqt(txtpar3->text());
    choices.txtextra = fromqt(txtextra->text());
    const std::string message = loadermod::startaction(choices);
    if (!message.empty()) plainmessage(this, toqt(message));
}

void frmmain::comopt_click(int index) {
    filter = games::filterfor(index);
    File1->setpattern(games::patternfor(filter));
}

void frmmain::txtgamesloc_change(const QString& text) {
    const std::string directory = fromqt(text);
    if (platform::isexistingdirectory(directory)) File1->setdirectory(directory);
}

void frmmain::cmdloc_click(int index) {
    shared_.pickdir = fromqt(index == 0 ? txtgamesloc->text() : txtyakroloc->text());
    pickdialog().showmodal();
    if (index == 1) {
        setemudir();
        return;
    }
    txtgamesloc->setText(toqt(shared_.pickdir));
    if (platform::isexistingdirectory(shared_.pickdir)) File1->setdirectory(shared_.pickdir);
}

void frmmain::hscroll1_change(int value) {
    labfrate->setText(QString::number(value));
    frate = static_cast<std::int16_t>(value);
}

void frmmain::cmdexit_click() {
    saveini();
    emit exitrequested();
}

frmWarn& frmmain::warndialog() {
    if (!warn_) warn_ = std::make_unique<frmWarn>(shared_, this);
    return *warn_;
}

frmpick& frmmain::pickdialog() {
    if (!pick_) pick_ = std::make_unique<frmpick>(shared_, drives_, loaderdir_, this);
    return *pick_;
}

frmlist& frmmain::listdialog() {
    if (!list_) list_ = std::make_unique<frmlist>(this);
    return *list_;
}

frmkeys& frmmain::keysdialog() {
    if (!keys_) keys_ = std::make_unique<frmkeys>(this);
    return *keys_;
}

frmabout& frmmain::aboutdialog() {
    if (!about_) about_ = std::make_unique<frmabout>(this);
    return *about_;
}
