#pragma once

#include "ui/info_dialog.h"
#include "ui/shared_variables.h"
#include "ui_frmwarn.h"

// The start-up warning: shows warntext, and its OK button, the only way out, stores the check
// box's answer in nowarn.
class frmWarn : public info_dialog, public Ui_frmWarn {
    Q_OBJECT
   public:
    explicit frmWarn(shared_variables& shared, QWidget* parent = nullptr);

   protected:
    void fill_window() override;

   private:
    void cmdok_click();

    shared_variables& shared_;
};
