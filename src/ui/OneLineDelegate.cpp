/*
 * Flattens each row's text to one line and fixes every row's height to that of a sample text in
 * the row's style. initStyleOption rebuilds the text only when it holds a break.
 */
#include "ui/OneLineDelegate.h"

#include "ui/QtText.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace keplo {

QString OneLine(const QString& Text) {
    QString Line;
    Line.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (!IsLineBreak(Text[I])) {
            Line += Text[I];
            continue;
        }
        // CR LF counts as one break: for "a\r\nb" the index skips the LF, and the result is "a b",
        // not "a  b".
        if (Text[I] == QChar('\r') && I + 1 < Text.size() && Text[I + 1] == QChar('\n')) ++I;
        Line += QChar(' ');
    }
    return Line;
}

void TOneLineDelegate::initStyleOption(QStyleOptionViewItem* Option,
                                       const QModelIndex& Index) const {
    QStyledItemDelegate::initStyleOption(Option, Index);
    if (std::any_of(Option->text.begin(), Option->text.end(), IsLineBreak))
        Option->text = OneLine(Option->text);
}

QSize TOneLineDelegate::sizeHint(const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) const {
    QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
    // The height of a row of plain letters: a character drawn from another font (with a taller
    // line) makes no row taller either.
    QStyleOptionViewItem Sample = Option;
    initStyleOption(&Sample, Index);
    // "Ag" has a capital and a descender, so the height covers a full line of the font. The width
    // stays that of the real text.
    Sample.text = QStringLiteral("Ag");
    const QWidget* Widget = Option.widget;
    const QStyle* Style = Widget ? Widget->style() : QApplication::style();
    Size.setHeight(
        Style->sizeFromContents(QStyle::CT_ItemViewItem, &Sample, QSize(), Widget).height());
    return Size;
}

} // namespace keplo
