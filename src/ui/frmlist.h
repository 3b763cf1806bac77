#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "report/rom_list.h"
#include "ui/looks.h"
#include "ui_frmlist.h"

// The ROM list dialog: asks for a file name and writes the list of the games list's entries.
class frmlist : public QDialog, public Ui_frmlist {
    Q_OBJECT
   public:
    explicit frmlist(QWidget* parent = nullptr);
    // Loads the dialog afresh for the games list's directory and entries and shows it modally.
    void show_modal(const std::string& directory, const std::vector<std::string>& entries);

   private:
    void cmdok_click();
    void make_list(const report::list_sink& sink);
    void show_progress(std::size_t done, std::size_t total);

    std::string directory_;
    std::vector<std::string> entries_;
    looks::placement placement_ = looks::placement::always_centred();
};
