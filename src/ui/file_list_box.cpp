#include "ui/file_list_box.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "platform/file_list.h"
#include "ui/qt_text.h"
#include "ui/screen_reader.h"

void file_list_model::set_names(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    // Row numbers now stand for other files, so a description kept here would be read out for the
    // wrong one.
    described_row_ = -1;
    description_.clear();
    endResetModel();
}

void file_list_model::set_description(int row, const QString& description) {
    described_row_ = row;
    description_ = description;
}

int file_list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant file_list_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(names_.size())) return {};
    if (role == Qt::DisplayRole) return to_qt(names_[static_cast<std::size_t>(index.row())]);
    if (role == Qt::AccessibleDescriptionRole && index.row() == described_row_) return description_;
    return {};
}

file_list_box::file_list_box(QWidget* parent) : QListView(parent), model_(new file_list_model(this)) {
    // This has to come before the connections below, since setModel gives the view the selection
    // model they listen to.
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selection, not the current index: a view that takes the focus makes its first row current
    // without anyone choosing it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Clearing the selection arrives here as well, with list_index at -1, and signals nothing.
        if (list_index() >= 0) emit click();
    });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit double_click();
    });
    // A click on the entry already selected changes no selection, yet is a click all the same:
    // the details then show the file as it is now.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (pressed_selected_ && index.isValid() && index.row() == list_index()) emit click();
    });
}

void file_list_box::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // Noted before the base class handles the press and selects the entry: afterwards a newly
    // chosen entry would look already selected, and one click would signal twice.
    pressed_selected_ = pressed.isValid() && selectionModel()->isSelected(pressed);
    QListView::mousePressEvent(event);
}

// Enter on the current entry, selected or not, starts it as a double click on it does: it becomes
// the selected entry, whose details show, then starts.
void file_list_box::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QModelIndex current = selectionModel()->currentIndex();
    if (!enter || !current.isValid()) return QListView::keyPressEvent(event);
    if (list_index() != current.row()) set_list_index(current.row());
    emit double_click();
}

void file_list_box::describe_selected(const QString& description) {
    const int index = list_index();
    if (index < 0) return;
    model_->set_description(index, description);
    tell_of_row(this, index, QAccessible::DescriptionChanged);
}

void file_list_box::set_directory(const std::string& directory) {
    directory_ = directory;
    changed();
}

void file_list_box::set_pattern(const std::string& pattern) {
    pattern_ = pattern;
    changed();
}

void file_list_box::changed() {
    // The selection is cleared before stale_ is set, because the handler this sets off calls
    // list_index and so fill: with stale_ already true, the directory would be read at once,
    // before a further setting could arrive.
    selectionModel()->clear();
    // A timer is started only by the first of several changes; the later ones are covered by the
    // same fill.
    if (!stale_) QTimer::singleShot(0, this, [this] { fill(); });
    stale_ = true;
}

void file_list_box::fill() const {
    if (!stale_) return;
    stale_ = false;
    model_->set_names(platform::list_files(directory_, pattern_));
    // A list that has the focus keeps a current entry to show and to name, as it takes one when
    // it gains the focus, without selecting it.
    if (hasFocus() && model_->rowCount() > 0)
        selectionModel()->setCurrentIndex(model_->index(0), QItemSelectionModel::NoUpdate);
}

const std::vector<std::string>& file_list_box::entries() const {
    fill();
    return model_->names();
}

int file_list_box::list_index() const {
    fill();
    // Read only after fill, as a reset of the model drops the current index.
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

std::string file_list_box::filename() const {
    const int index = list_index();
    return index < 0 ? std::string() : entries()[static_cast<std::size_t>(index)];
}

void file_list_box::set_list_index(int index) {
    // The names have to be up to date first, since a later fill would drop the selection made
    // here.
    fill();
    selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

void file_list_box::select_name(const std::string& name) {
    const std::vector<std::string>& names = entries();
    const auto found = std::find(names.begin(), names.end(), name);
    if (name.empty() || found == names.end()) {
        selectionModel()->clear();
        return;
    }
    set_list_index(static_cast<int>(found - names.begin()));
}
