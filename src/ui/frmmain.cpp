#include "ui/frmmain.h"

#include <QIcon>
#include <QShortcut>

#include "launch/startaction.h"
#include "launch/startupcheck.h"
#include "platform/dirsearch.h"
#include "platform/path.h"
#include "product.h"
#include "rom/gamedetails.h"
#include "rom/gameslist.h"
#include "rom/headerprobe.h"
#include "settings/settings.h"
#include "texts/messages.h"
#include "ui/frmabout.h"
#include "ui/frmkeys.h"
#include "ui/frmlist.h"
#include "ui/frmpick.h"
#include "ui/frmwarn.h"
#include "ui/looks.h"
#include "ui/messagebox.h"
#include "ui/qtext.h"

namespace {

// Numbers a group's buttons from 0 in the form's order, the values the choices count in.
void numberbuttons(QButtonGroup* group) {
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int i = 0; i < buttons.size(); ++i) group->setId(buttons[i], i);
}

void selectbutton(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

// A control bound to a choice: every change of the control, by the user or by code, writes it.
void bindchoice(QCheckBox* box, std::int16_t& choice, QObject* context) {
    QObject::connect(box, &QCheckBox::toggled, context, [&choice](bool checked) { choice = checked ? 1 : 0; });
}

void bindchoice(QLineEdit* box, std::string& choice, QObject* context) {
    QObject::connect(box, &QLineEdit::textChanged, context, [&choice](const QString& text) { choice = fromqt(text); });
}

void bindchoice(QButtonGroup* group, std::int16_t& choice, QObject* context) {
    QObject::connect(group, &QButtonGroup::idToggled, context, [&choice](int id, bool checked) {
        if (checked) choice = static_cast<std::int16_t>(id);
    });
}

}  // namespace

frmmain::frmmain(sharedvariables& shared, std::string loaderdir, platform::drivetable drives, QWidget* parent)
    : QWidget(parent), shared_(shared), loaderdir_(std::move(loaderdir)), drives_(std::move(drives)) {
    setupUi(this);
    setWindowTitle(QString::fromLatin1(product::name));
    setWindowIcon(QIcon(QStringLiteral(":/yakroload.png")));
    setFont(looks::sansserif());
    // The form keeps whole points only.
    looks::pointsize(File1, 9.75);
    looks::pointsize(labwarn, 9.75);
    looks::pointsize(cmdstart, 13.5);
    looks::pointsize(labfrate, 13.5);
    cmdloc = {cmdloc0, cmdloc1};
    for (QButtonGroup* group : {optmode, optjoy, optromt, optsg}) numberbuttons(group);
    File1->setpattern(games::designpattern);
    bindchoices();
    connecthandlers();
    looks::centreform(this);
    load();
}

void frmmain::bindchoices() {
    bindchoice(chkint, choices_.chkint, this);
    bindchoice(chkapu, choices_.chkapu, this);
    bindchoice(chkapu2, choices_.chkapu2, this);
    bindchoice(chkefrate, choices_.chkefrate, this);
    bindchoice(optmode, choices_.mode, this);
    bindchoice(optjoy, choices_.joy, this);
    bindchoice(optromt, choices_.romt, this);
    bindchoice(optsg, choices_.sg, this);
    bindchoice(txtsram, choices_.txtsram, this);
    bindchoice(txtpatch1, choices_.txtpatch1, this);
    bindchoice(txtpatch2, choices_.txtpatch2, this);
    bindchoice(txtpar1, choices_.txtpar1, this);
    bindchoice(txtpar2, choices_.txtpar2, this);
    bindchoice(txtpar3, choices_.txtpar3, this);
    bindchoice(txtextra, choices_.txtextra, this);
}

void frmmain::connecthandlers() {
    connect(File1, &filelistbox::click, this, &frmmain::file1_click);
    connect(File1, &filelistbox::doubleclick, this, &frmmain::startaction);
    connect(cmdstart, &QPushButton::clicked, this, &frmmain::startaction);
    connect(comopt, &QComboBox::currentIndexChanged, this, &frmmain::comopt_click);
    connect(txtgamesloc, &QLineEdit::textChanged, this, &frmmain::txtgamesloc_change);
    connect(cmdloc[0], &QPushButton::clicked, this, [this] { cmdloc_click(0); });
    connect(cmdloc[1], &QPushButton::clicked, this, [this] { cmdloc_click(1); });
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
    comopt->setCurrentIndex(choices_.filter);
    labfrate->setText(QString::number(choices_.frate));
    HScroll1->setValue(choices_.frate);
    startupcheck();
}

void frmmain::loadini() {
    inifile = settings::inifilefor(loaderdir_);
    choices_ = settings::loadini(inifile, loaderdir_);
    txtextra->setText(toqt(choices_.txtextra));
    chkint->setChecked(choices_.chkint == 1);
    chkapu->setChecked(choices_.chkapu == 1);
    chkapu2->setChecked(choices_.chkapu2 == 1);
    chkefrate->setChecked(choices_.chkefrate == 1);
    selectbutton(optjoy, choices_.joy);
    selectbutton(optromt, choices_.romt);
    selectbutton(optmode, choices_.mode);
    selectbutton(optsg, choices_.sg);
    showgamesdir(choices_.gamesdir);
    txtyakroloc->setText(toqt(choices_.yakrodir));
    txtgamesloc->setText(toqt(File1->directory()));
}

void frmmain::saveini() {
    const platform::Status saved = settings::saveini(choices_, inifile);
    if (!saved) plainmessage(this, toqt(texts::settingsnotsaved(inifile, saved)));
}

void frmmain::startupcheck() {
    const auto message = loadermod::startupwarning(choices_.yakrodir, choices_.warnyakro);
    if (!message) return;
    shared_.warntext = loadermod::warntextfor(*message);
    warndialog().showmodal();
    choices_.warnyakro = loadermod::warnyakroafter(shared_.nowarn);
}

void frmmain::setemudir() {
    choices_.yakrodir = shared_.pickdir;
    txtyakroloc->setText(toqt(shared_.pickdir));
    if (const auto message = loadermod::setemudirmessage(choices_.yakrodir)) plainmessage(this, toqt(*message));
}

void frmmain::showgamesdir(const std::string& directory) {
    File1->setdirectory(directory);
    choices_.gamesdir = directory;
}

loadermod::selection frmmain::selectedgame() const { return {File1->listindex(), File1->directory(), File1->filename()}; }

void frmmain::file1_click() {
    const loadermod::gamedetails details = loadermod::readgamedetails(File1->directory(), File1->filename(), gamesnames_);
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
    if (const auto message = loadermod::startaction(choices_, selectedgame())) plainmessage(this, toqt(*message));
}

void frmmain::comopt_click(int index) {
    choices_.filter = games::filterfor(index);
    File1->setpattern(games::patternfor(choices_.filter));
}

void frmmain::txtgamesloc_change(const QString& text) {
    const std::string directory = fromqt(text);
    if (platform::isexistingdirectory(directory)) showgamesdir(directory);
}

void frmmain::cmdloc_click(int index) {
    shared_.pickdir = fromqt(index == 0 ? txtgamesloc->text() : txtyakroloc->text());
    pickdialog().showmodal();
    if (index == 1) {
        setemudir();
        return;
    }
    txtgamesloc->setText(toqt(shared_.pickdir));
    if (platform::isexistingdirectory(shared_.pickdir)) showgamesdir(shared_.pickdir);
}

void frmmain::hscroll1_change(int value) {
    labfrate->setText(QString::number(value));
    choices_.frate = static_cast<std::int16_t>(value);
}

void frmmain::cmdexit_click() {
    saveini();
    emit exitrequested();
}

frmWarn& frmmain::warndialog() {
    if (!warn_) warn_ = new frmWarn(shared_, this);
    return *warn_;
}

frmpick& frmmain::pickdialog() {
    if (!pick_) pick_ = new frmpick(shared_, drives_, loaderdir_, this);
    return *pick_;
}

frmlist& frmmain::listdialog() {
    if (!list_) list_ = new frmlist(this);
    return *list_;
}

frmkeys& frmmain::keysdialog() {
    if (!keys_) keys_ = new frmkeys(this);
    return *keys_;
}

frmabout& frmmain::aboutdialog() {
    if (!about_) about_ = new frmabout(this);
    return *about_;
}
