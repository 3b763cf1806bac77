#pragma once

#include <QDialog>
#include <string>

#include "platform/drives.h"
#include "ui/looks.h"
#include "ui/sharedvariables.h"
#include "ui_frmpick.h"

// The directory picker: opens on pickdir, and its OK hands back the directory open in Dir1.
class frmpick : public QDialog, public Ui_frmpick {
    Q_OBJECT
public:
    frmpick(sharedvariables& shared, const platform::drivetable& drives, std::string loaderdir, QWidget* parent = nullptr);
    // Loads the picker afresh on pickdir and shows it modally.
    void showmodal();

    const std::string& dir1path() const { return path_; }
    // Opens directory in Dir1, as a double click on it does.
    void setdir1path(const std::string& directory);

private:
    void drive1_change();
    void cmdok_click();

    sharedvariables& shared_;
    const platform::drivetable& drives_;
    std::string loaderdir_;
    std::string path_;
    looks::placement placement_{QPoint(228, 158)};
};
