#pragma once
// The font of the dialogs. Their layouts are measured in pixels for the small dialog font of
// the system the program comes from ("MS Sans Serif" 8 points, 11 pixels high); a face of
// the same width stands in where that one is missing, so that every caption fits its place.
#include <QStringList>

class QWidget;

namespace keplo {

// "MS Sans Serif" first, then faces of Arial's metrics, then any sans-serif face.
QStringList DialogFontFamilies();
// Gives the window and all its controls the dialog font, 8 points.
void SetDialogFont(QWidget& Window);

} // namespace keplo
