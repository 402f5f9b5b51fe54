/*
 * Backs a list view with a model that holds only entry indexes and asks the owner's text function
 * for a line's text whenever the view paints it. TListBox owns the model and replaces its indexes
 * with one model reset. Rows, the current line and the selection are read through the view's
 * selection model, which KeepCurrentLineSelected watches so that a line that becomes current is
 * also selected.
 */
#include "ui/ListBox.h"

#include "ui/OneLineDelegate.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

#include <utility>

namespace keplo {

// The lines as entry indexes; a line's text is asked of the owner when the view shows it.
class TListModel : public QAbstractListModel {
public:
    explicit TListModel(QObject* Parent) : QAbstractListModel(Parent) {}

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override {
        return Parent.isValid() ? 0 : static_cast<int>(FEntries.size());
    }

    QVariant data(const QModelIndex& Index, int Role) const override {
        if (Role != Qt::DisplayRole || !Index.isValid()) return {};
        return Text(Index.row());
    }

    void SetLines(std::vector<int> Entries) {
        beginResetModel();
        // The reset drops the view's current index and selection, so no former line stays current.
        FEntries = std::move(Entries);
        endResetModel();
    }

    int Count() const { return static_cast<int>(FEntries.size()); }
    bool Holds(int Line) const { return Line >= 0 && Line < Count(); }
    int Entry(int Line) const { return Holds(Line) ? FEntries[Line] : -1; }
    QString Text(int Line) const {
        // Without a text function every line is empty. The text is asked for anew on each call and
        // never stored here.
        return Holds(Line) && FTextOf ? FTextOf(FEntries[Line]) : QString();
    }

    TListBox::TTextOf FTextOf;

private:
    std::vector<int> FEntries;
};

void KeepCurrentLineSelected(QAbstractItemView& View) {
    QItemSelectionModel* Selection = View.selectionModel();
    // A change of the current line that also selects has selected it before this is told.
    QObject::connect(Selection, &QItemSelectionModel::currentChanged, &View,
                     [Selection](const QModelIndex& Current) {
                         // A line that the change already selected is left alone. Only one that
                         // became current unselected gets ClearAndSelect, which keeps a single
                         // selected line.
                         if (Current.isValid() && !Selection->isSelected(Current))
                             Selection->select(Current, QItemSelectionModel::ClearAndSelect);
                     });
}

TListBox::TListBox(QWidget* Parent) : QListView(Parent), FModel(new TListModel(this)) {
    setModel(FModel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // One line per row, one height for all, whatever an entry's text holds.
    setItemDelegate(new TOneLineDelegate(this));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TListBox::SelectionChanged);
    KeepCurrentLineSelected(*this);
}

TListBox::~TListBox() = default;

void TListBox::SetTextOf(TTextOf TextOf) {
    FModel->FTextOf = std::move(TextOf);
    // The repaint makes the lines on screen ask the new function for their texts.
    viewport()->update();
}

void TListBox::SetLines(std::vector<int> Entries) {
    FModel->SetLines(std::move(Entries));
}

void TListBox::clear() {
    FModel->SetLines({});
}

int TListBox::count() const {
    return FModel->Count();
}

int TListBox::currentRow() const {
    const QModelIndex Current = currentIndex();
    return Current.isValid() ? Current.row() : -1;
}

void TListBox::setCurrentRow(int Line) {
    // For -1 or a line out of range, clear() empties both the selection and the current index, and
    // the selection change still reaches SelectionChanged.
    if (!FModel->Holds(Line)) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(FModel->index(Line), QItemSelectionModel::ClearAndSelect);
}

int TListBox::SelectedLine() const {
    const QModelIndex Current = currentIndex();
    // A current line that is not selected gives -1 too.
    if (!Current.isValid() || !selectionModel()->isSelected(Current)) return -1;
    return Current.row();
}

int TListBox::LineEntry(int Line) const {
    return FModel->Entry(Line);
}

QString TListBox::LineText(int Line) const {
    return FModel->Text(Line);
}

} // namespace keplo
