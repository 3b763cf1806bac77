#pragma once

#include "ui/info_dialog.h"
#include "ui_frmkeys.h"

// The key chart of the emulator's keyboard controls.
class frmkeys : public info_dialog, private Ui_frmkeys {
    Q_OBJECT
   public:
    explicit frmkeys(QWidget* parent = nullptr);

   protected:
    void fill_window() override;
};
