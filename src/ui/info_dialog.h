#pragma once

#include <QDialog>

#include "ui/looks.h"

// An information window: no close box, Esc does nothing, only its OK button closes it. Its form
// fixes its size, as a dialog with a fixed border has; the other windows can be resized.
class info_dialog : public QDialog {
    Q_OBJECT
   public:
    info_dialog(QPoint design_position, QWidget* parent);
    // Loads the window afresh (fill_window) and shows it modally.
    void show_modal();

   protected:
    virtual void fill_window() = 0;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

   private:
    looks::placement placement_;
};
