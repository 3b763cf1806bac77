#pragma once

#include "ui/info_dialog.h"
#include "ui_frmabout.h"

// The About window: a picture, the loader's name and version and the maker's addresses.
class frmabout : public info_dialog, private Ui_frmabout {
    Q_OBJECT
   public:
    explicit frmabout(QWidget* parent = nullptr);

   protected:
    void fill_window() override;

   private:
    void show_picture_sharp();
};
