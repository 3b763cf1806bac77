#pragma once

#include <string>

#include "ui/info_dialog.h"
#include "ui_frmwarn.h"

// The start-up warning: shows its text, and its OK button, the only way out, answers whether the
// check box asks not to be warned again.
class frmWarn : public info_dialog, private Ui_frmWarn {
    Q_OBJECT
   public:
    explicit frmWarn(QWidget* parent = nullptr);
    // Shows text modally and returns the check box's answer: true when it is ticked (or greyed).
    bool ask(const std::string& text);

   protected:
    void fill_window() override;

   private:
    std::string text_;
    bool nowarn_ = false;
};
