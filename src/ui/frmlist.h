#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/list_job.h"
#include "ui/looks.h"
#include "ui_frmlist.h"

// The ROM list dialog: asks for a file name and writes the list of the games list's entries. The
// list is a job on a thread of its own, so that the dialog stays responsive and Cancel can stop it;
// what the job tells comes to the dialog's thread.
class frmlist : public QDialog, private Ui_frmlist {
    Q_OBJECT
   public:
    explicit frmlist(QWidget* parent = nullptr);
    ~frmlist() override;
    // Loads the dialog afresh for the games list's directory and entries and shows it modally.
    void show_modal(const std::string& directory, const std::vector<std::string>& entries);
    // Whether a list is being made.
    bool listing() const { return job_ != nullptr; }

    // Runs on the worker after each file of the list; tests slow the list with it.
    std::function<void()> after_each_file;

   protected:
    // While a list is made: stops it, and the dialog closes once it has stopped.
    void reject() override;

   private:
    void cmdok_click();
    void start_list(const std::string& name);
    void tell_unreadable(const std::string& path, const platform::Status& status);
    void list_ended(const report::list_outcome& outcome);
    void show_progress(std::size_t done, std::size_t total);
    void failed(const std::string& name, const platform::Status& status);

    std::string directory_;
    std::vector<std::string> entries_;
    looks::placement placement_ = looks::placement::always_centred();
    // Shared with the boxes it asked for, which may still be open when it has ended.
    std::shared_ptr<report::list_job> job_;
};
