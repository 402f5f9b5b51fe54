#pragma once
// TListBox: a list of lines, each carrying one entry's index, whose texts are made only for
// the lines on screen. A list of a hundred thousand entries is then one array of indexes, not
// a hundred thousand items each with its own text and data, and listing it again is one reset.
//
// It answers the few calls of a list widget that the window and its tests use: the count,
// the current line, a line's text and entry, clearing, and a signal when the selection
// changes. One line at most is selected, and a current line is always the selected one.
#include <QListView>

#include <functional>
#include <vector>

namespace keplo {

class TListModel;

// Keeps the current line of a list of single selection selected: a line that becomes current
// without being selected is selected as well (a list view that gets the focus with no current
// line makes its first line current, unselected), so that the line the keyboard goes on from
// is always the one shown selected. For the view's present selection model.
void KeepCurrentLineSelected(QAbstractItemView& View);

class TListBox : public QListView {
    Q_OBJECT
public:
    // The text of the line that carries entry Entry; asked for the lines shown only.
    using TTextOf = std::function<QString(int Entry)>;

    explicit TListBox(QWidget* Parent = nullptr);
    ~TListBox() override;

    void SetTextOf(TTextOf TextOf);
    // The lines anew, one per entry index, in this order; no line is current or selected
    // after it, and nothing of the former lines stays.
    void SetLines(std::vector<int> Entries);
    void clear();

    int count() const;
    // The current line (-1 for none).
    int currentRow() const;
    // Makes the line current and selects it alone; -1 or a line out of range selects none.
    void setCurrentRow(int Line);
    // The current line when it is selected, else -1.
    int SelectedLine() const;
    // The entry index line Line carries, and its text; -1 and an empty text out of range.
    int LineEntry(int Line) const;
    QString LineText(int Line) const;

signals:
    // The selection changed (by the mouse, the keyboard or setCurrentRow).
    void SelectionChanged();

private:
    TListModel* FModel;
};

} // namespace keplo
