#pragma once

#include <QDialog>

#include "ui/looks.h"
#include "ui/shared_variables.h"
#include "ui_frmwarn.h"

// The start-up warning: shows warntext, and its OK button stores the check box's answer in nowarn.
class frmWarn : public QDialog, public Ui_frmWarn {
    Q_OBJECT
   public:
    explicit frmWarn(shared_variables& shared, QWidget* parent = nullptr);
    // Loads the dialog afresh from warntext and shows it modally.
    void show_modal();

   private:
    void cmdok_click();

    shared_variables& shared_;
    looks::placement placement_;
};
