#pragma once
// The font of the windows: the main window, every dialog and every message box. Their
// layouts are measured in pixels for the small dialog font of the system the program comes
// from ("MS Sans Serif" 8 points, 11 pixels high); a face of the same width stands in where
// that one is missing, so that every caption fits its place. The desktop's own font never
// counts: at a larger one the captions would be cut, and the windows would differ.
#include <QStringList>

class QWidget;

namespace keplo {

// "MS Sans Serif" first, then faces of Arial's metrics, then any sans-serif face.
QStringList DialogFontFamilies();
// Gives the window and all its controls the dialog font, 8 points (a control with a font of
// its own keeps that).
void SetDialogFont(QWidget& Window);

} // namespace keplo
