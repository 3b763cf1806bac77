#pragma once

#include "ui/infodialog.h"
#include "ui_frmabout.h"

// The About window: a picture, the loader's name and version and the maker's addresses.
class frmabout : public infodialog, public Ui_frmabout {
    Q_OBJECT
public:
    explicit frmabout(QWidget* parent = nullptr);

protected:
    void fillwindow() override;
};
