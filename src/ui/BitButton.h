#pragma once
// The push buttons of the main window and the dialogs: a glyph beside the caption, on a fixed
// place.
#include <QIcon>
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace keplo {

// A button named Name, at Geometry in Parent, with the glyph (none when null) and the caption.
// It never makes itself the dialog's default button when it takes the focus (a dialog names
// its one default button itself, and that stays so from one show to the next); Enter on it
// while it has the focus presses it all the same (TDialogForm).
QPushButton* BitButton(QWidget* Parent, const char* Name, const QIcon& Glyph,
                       const QString& Caption, const QRect& Geometry);

} // namespace keplo
