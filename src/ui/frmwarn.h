#pragma once

#include <QDialog>

#include "ui/looks.h"
#include "ui/sharedvariables.h"
#include "ui_frmwarn.h"

// The start-up warning: shows warntext, and its OK button stores the check box's answer in nowarn.
class frmWarn : public QDialog, public Ui_frmWarn {
    Q_OBJECT
public:
    explicit frmWarn(sharedvariables& shared, QWidget* parent = nullptr);
    // Loads the dialog afresh from warntext and shows it modally.
    void showmodal();

private:
    void cmdok_click();

    sharedvariables& shared_;
    looks::placement placement_;
};
