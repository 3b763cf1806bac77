#pragma once

#include <QDialog>

#include "ui/looks.h"

// An information window: no close box, Esc does nothing, only its OK button closes it.
class infodialog : public QDialog {
    Q_OBJECT
public:
    infodialog(QPoint designposition, QWidget* parent);
    // Loads the window afresh (fillwindow) and shows it modally.
    void showmodal();

protected:
    virtual void fillwindow() = 0;
    void reject() override;

private:
    looks::placement placement_;
};
