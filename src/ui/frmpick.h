#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "platform/drives.h"
#include "ui/looks.h"
#include "ui_frmpick.h"

// The directory picker: opens on the nearest directory to where it is asked to start, and its OK
// hands back the directory open in Dir1.
class frmpick : public QDialog, private Ui_frmpick {
    Q_OBJECT
   public:
    frmpick(const platform::drive_table& drives, std::string fallback_dir, QWidget* parent = nullptr);
    // Loads the picker afresh on start and shows it modally: the directory chosen with OK, or
    // nothing when it was cancelled.
    std::optional<std::string> choose(const std::string& start);

    const std::string& dir1_path() const { return path_; }
    // Opens directory in Dir1, as a double click on it does.
    void set_dir1_path(const std::string& directory);

   protected:
    void keyPressEvent(QKeyEvent* event) override;

   private:
    void add_folder(const std::string& name, const std::string& path, int depth);
    void show_drive(const std::string& drive);
    void drive1_change();
    const platform::drive_table& drives_;
    std::string fallback_dir_;  // where the picker opens when nothing nearer exists
    std::string path_;
    looks::placement placement_{QPoint(228, 158)};
};
