#pragma once

#include "ui/infodialog.h"

class QLabel;
class QPushButton;

// The key chart of the emulator's keyboard controls.
class frmkeys : public infodialog {
    Q_OBJECT
public:
    explicit frmkeys(QWidget* parent = nullptr);

    QLabel* labkeys;
    QPushButton* cmdok;

protected:
    void fillwindow() override;
};
