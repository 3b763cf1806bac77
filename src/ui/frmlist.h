#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "report/rom_list.h"
#include "ui/looks.h"
#include "ui_frmlist.h"

// The ROM list dialog: asks for a file name and writes the list of the games list's entries. The
// list is made on a worker thread, so that the dialog stays responsive and Cancel can stop it.
class frmlist : public QDialog, private Ui_frmlist {
    Q_OBJECT
   public:
    explicit frmlist(QWidget* parent = nullptr);
    ~frmlist() override;
    // Loads the dialog afresh for the games list's directory and entries and shows it modally.
    void show_modal(const std::string& directory, const std::vector<std::string>& entries);
    // Whether a list is being made.
    bool listing() const { return run_ != nullptr; }

    // Runs on the worker after each file of the list; tests slow the list with it.
    std::function<void()> after_each_file;

   protected:
    // While a list is made: stops it, and the dialog closes once it has stopped.
    void reject() override;

   private:
    struct list_run;
    struct list_outcome;

    void cmdok_click();
    void start_list(const std::string& name);
    list_outcome make_list(list_run& run, const std::stop_token& stop);
    void list_ended(const list_outcome& outcome);
    void show_progress(std::size_t done, std::size_t total);
    void failed(const std::string& name, const platform::Status& status);

    std::string directory_;
    std::vector<std::string> entries_;
    looks::placement placement_ = looks::placement::always_centred();
    std::unique_ptr<list_run> run_;
};
