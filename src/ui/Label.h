#pragma once
// TLabel: the program's label. It shows its text as it stands, never as rich text: a caption
// of the database may hold anything, markup included, and a label that read it as markup
// would draw its fonts, colours and links and load the images it names from any file
// (one that never ends, or a FIFO that nobody writes). Every label of the program is one.
#include <QLabel>
#include <QString>

namespace keplo {

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* Parent = nullptr) : QLabel(Parent) { setTextFormat(Qt::PlainText); }
    TLabel(const QString& Text, QWidget* Parent) : QLabel(Parent) {
        setTextFormat(Qt::PlainText);
        setText(Text);
    }
};

} // namespace keplo
