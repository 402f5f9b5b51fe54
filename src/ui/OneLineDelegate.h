#pragma once
// TOneLineDelegate: draws each line of a list as one line of text. A line break in the text (a
// title or value from a file written elsewhere may hold one) shows as a space, and every row
// is as tall as one line of the list's font, whatever its text holds; a list that takes the
// size of one row for all (uniform item sizes) thus never grows taller rows for one entry.
#include <QStyledItemDelegate>

namespace keplo {

class TOneLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
};

// The text as one line: every line break (CR LF as one) becomes a space.
QString OneLine(const QString& Text);

} // namespace keplo
