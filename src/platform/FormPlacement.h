#pragma once
// The main window's position in the program's key, kept the way the form placement component
// kept it: "FormVersion", "PixelsPerInch" and the normal rectangle "NormPos" (left, top,
// right, bottom; of the window's inside, which is set again without knowing the frame), also
// under "NormPos(<width>x<height>)" for the present screen size, which is preferred when
// reading. A position is restored only at the pixels per inch it was saved at, and always onto
// the screen.
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace keplo {

class TRegIniFile;

void SaveFormPlacement(TRegIniFile& RegFile, const QRect& Normal, int PixelsPerInch,
                       const QSize& ScreenSize);
// The stored rectangle when it was saved at these pixels per inch; nothing otherwise.
std::optional<QRect> LoadFormPlacement(const TRegIniFile& RegFile, int PixelsPerInch,
                                       const QSize& ScreenSize);

// The window moved (and, when taller than the space, shortened) into the available area.
QRect ClampToScreen(const QRect& Window, const QRect& Available);

// Restores the position and the height of a form before it is first shown; its width stays.
// The rectangle is brought onto the screen. False when nothing was restored.
bool RestoreFormPlacement(QWidget& Form, const TRegIniFile& RegFile);
bool RestoreFormPlacement(QWidget& Form);
// The form's normal rectangle, of its inside (without the window manager's frame); for a
// maximised or minimised form, the one it has when it is normal.
QRect NormalPlacement(const QWidget& Form);
// Saves the normal rectangle of the form, brought onto the screen.
void SaveFormPlacement(QWidget& Form, TRegIniFile& RegFile);
void SaveFormPlacement(QWidget& Form);
// Once the form is shown with its frame: when the frame's top (its title bar) lies above the
// available area, the form moves down so that the title bar can be reached. True when moved.
bool KeepTitleBarOnScreen(QWidget& Form);

} // namespace keplo
