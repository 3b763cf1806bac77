#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

// The names a file list shows, converted for display only when a row is painted.
class file_list_model : public QAbstractListModel {
   public:
    using QAbstractListModel::QAbstractListModel;
    void set_names(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return names_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // What a screen reader says of one row after its name; setting the names clears it.
    void set_description(int row, const QString& description);

   private:
    std::vector<std::string> names_;
    int described_row_ = -1;
    QString description_;
};

// The games list: the files of one directory whose names match a ";"-separated pattern list.
// Setting the directory or the pattern fills it again and leaves no entry selected; the filling
// itself waits until the list is next read or painted, so that several settings in a row read
// the directory once.
class file_list_box : public QListView {
    Q_OBJECT
   public:
    explicit file_list_box(QWidget* parent = nullptr);

    void set_directory(const std::string& directory);
    const std::string& directory() const { return directory_; }
    void set_pattern(const std::string& pattern);
    const std::string& pattern() const { return pattern_; }

    const std::vector<std::string>& entries() const;
    int list_count() const { return static_cast<int>(entries().size()); }
    // The selected entry's index, or -1.
    int list_index() const;
    std::string filename() const;
    // Selects an entry as a user would, which signals click.
    void set_list_index(int index);
    // Selects the entry of that name as a user would, or, where there is none, no entry.
    void select_name(const std::string& name);
    // Gives the selected entry what a screen reader says of it after its name: the details the
    // window shows of it.
    void describe_selected(const QString& description);

   signals:
    // An entry became selected (by the mouse or the arrow keys), or the selected one was clicked.
    void click();
    // A double click on an entry, or Enter on the current one (which selects it first).
    void double_click();

   protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

   private:
    void changed();
    void fill() const;

    std::string directory_;
    std::string pattern_;
    file_list_model* model_;
    mutable bool stale_ = false;
    bool pressed_selected_ = false;  // the last press fell on the entry already selected
};
