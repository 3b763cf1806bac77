#pragma once

#include "ui/infodialog.h"
#include "ui_frmkeys.h"

// The key chart of the emulator's keyboard controls.
class frmkeys : public infodialog, public Ui_frmkeys {
    Q_OBJECT
public:
    explicit frmkeys(QWidget* parent = nullptr);

protected:
    void fillwindow() override;
};
