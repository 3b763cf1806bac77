#pragma once

#include "ui/infodialog.h"

class QLabel;
class QPushButton;

// The About window: a picture, the loader's name and version and the maker's addresses.
class frmabout : public infodialog {
    Q_OBJECT
public:
    explicit frmabout(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lababout;
    QPushButton* cmdok;

protected:
    void fillwindow() override;
};
