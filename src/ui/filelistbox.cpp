/*
 * Lists the files that platform::listfiles() gives for a directory and pattern, and signals a
 * click when a row is selected. Changing either value only marks the list stale and queues one
 * fill() for the event loop, so setting both in a row reads the directory once. The readers and
 * setlistindex() call fill() first, so they act on the new list even before the timer fires.
 */
#include "ui/filelistbox.h"

#include <QItemSelectionModel>
#include <QTimer>

#include "platform/filelist.h"
#include "ui/qtext.h"

void filelistmodel::setnames(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int filelistmodel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(names_.size()); }

QVariant filelistmodel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(names_.size())) return {};
    return toqt(names_[static_cast<std::size_t>(index.row())]);
}

filelistbox::filelistbox(QWidget* parent) : QListView(parent), model_(new filelistmodel(this)) {
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selection, not the current index: a view that takes the focus makes its first row current
    // without anyone choosing it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Clearing the selection raises this signal too; listindex() is then -1 and no click goes
        // out.
        if (listindex() >= 0) emit click();
    });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit doubleclick();
    });
}

void filelistbox::setdirectory(const std::string& directory) {
    directory_ = directory;
    changed();
}

void filelistbox::setpattern(const std::string& pattern) {
    pattern_ = pattern;
    changed();
}

void filelistbox::changed() {
    // Cleared before stale_ is set: the signal this raises calls listindex(), which would
    // otherwise read the directory at once.
    selectionModel()->clear();
    if (!stale_) QTimer::singleShot(0, this, [this] { fill(); });
    stale_ = true;
}

void filelistbox::fill() const {
    if (!stale_) return;
    stale_ = false;
    model_->setnames(platform::listfiles(directory_, pattern_));
}

const std::vector<std::string>& filelistbox::entries() const {
    fill();
    return model_->names();
}

int filelistbox::listindex() const {
    fill();
    const QModelIndex current = selectionModel()->currentIndex();
    // A current row that is not selected counts as no choice, hence -1.
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

std::string filelistbox::filename() const {
    const int index = listindex();
    return index < 0 ? std::string() : entries()[static_cast<std::size_t>(index)];
}

void filelistbox::setlistindex(int index) {
    // A fill after the selection would reset the model and drop it.
    fill();
    selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
}
